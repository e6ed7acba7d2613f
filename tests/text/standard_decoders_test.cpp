// Big5, EUC-JP, CP949 and GB18030 read as the WHATWG Encoding Standard reads them: the program's
// table decoders against the standard's own steps (standard_reference.h) on every sequence.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "standard_reference.h"
#include "text/encoding/strict_decoder.h"
#include "text/encoding/text_encoding.h"

namespace {

namespace text = quilmere::text;
namespace checks = quilmere::text::checks;
using text::Encoding;

std::string hex(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

// Compares the program with the standard on each input, and fails on the first few that differ.
class Agreement {
  public:
    explicit Agreement(Encoding encoding) : encoding_(encoding) {}
    void check(const std::string& input) {
        const text::DecodedText expected = checks::standard_decode(input, encoding_);
        const text::DecodedText result = text::decode_as(input, encoding_);
        if (result.ok != expected.ok || result.text != expected.text ||
            result.error_offset != expected.error_offset) {
            if (++disagreements_ <= 5) {
                ADD_FAILURE() << text::encoding_label(encoding_) << ": " << hex(input);
            }
        }
    }
    int disagreements() const { return disagreements_; }

  private:
    Encoding encoding_;
    int disagreements_ = 0;
};

std::size_t entries(const checks::StandardIndex& index) {
    return index.size() - static_cast<std::size_t>(std::count(index.begin(), index.end(), 0));
}

// The indexes as the standard publishes them (and GB18030-2022's change to index gb18030).
TEST(Standard, IndexesAreWhole) {
    const checks::StandardIndexes& indexes = checks::standard_indexes();
    EXPECT_EQ(entries(indexes.big5), 18590u);
    EXPECT_EQ(entries(indexes.jis0208), 7336u);  // the pointers below 8836, which EUC-JP reaches
    EXPECT_EQ(entries(indexes.jis0212), 6067u);
    EXPECT_EQ(entries(indexes.euc_kr), 17048u);
    EXPECT_EQ(entries(indexes.gb18030), 23940u);
    EXPECT_EQ(indexes.ranges.size(), 207u);
    EXPECT_EQ(indexes.gb18030[7182], 0xFE10u);
    EXPECT_EQ(indexes.gb18030[6555], 0x3000u);
}

// Every one- and two-byte sequence, alone and between ASCII.
TEST(Standard, EveryShortSequenceAsTheStandard) {
    for (const Encoding encoding :
         {Encoding::big5, Encoding::euc_jp, Encoding::cp949, Encoding::gb18030}) {
        Agreement agreement(encoding);
        for (unsigned first = 0; first < 256; ++first) {
            for (unsigned second = 0; second < 257; ++second) {
                std::string bytes(1, static_cast<char>(first));
                if (second < 256) {
                    bytes += static_cast<char>(second);
                }
                agreement.check(bytes);
                agreement.check("[00:01:00]" + bytes + "a\r\n");
            }
        }
        EXPECT_EQ(agreement.disagreements(), 0) << text::encoding_label(encoding);
    }
}

// EUC-JP's 0x8F and any two bytes: JIS X 0212, or a fault at the 0x8F; alone, and before a
// byte that EUC-JP leaves undefined, which must be refused after it too.
TEST(Standard, EveryJisX0212Sequence) {
    Agreement agreement(Encoding::euc_jp);
    for (unsigned second = 0; second < 256; ++second) {
        for (unsigned third = 0; third < 256; ++third) {
            const std::string sequence = {'\x8F', static_cast<char>(second),
                                          static_cast<char>(third)};
            agreement.check("a" + sequence + "\n");
            agreement.check("E`" + sequence + "\x97\n");
        }
    }
    EXPECT_EQ(agreement.disagreements(), 0);
}

// Every four-byte GB18030 sequence, a first byte's 12,600 of them in one input in pointer order:
// those with a code point come first, so that the input reads to its end or to the first one
// without. Then a third or a fourth byte out of its range, after every first byte.
TEST(Standard, EveryFourByteSequence) {
    Agreement agreement(Encoding::gb18030);
    for (unsigned first = 0x81; first <= 0xFE; ++first) {
        std::string input;
        for (unsigned second = 0x30; second <= 0x39; ++second) {
            for (unsigned third = 0x81; third <= 0xFE; ++third) {
                for (unsigned fourth = 0x30; fourth <= 0x39; ++fourth) {
                    input += {static_cast<char>(first), static_cast<char>(second),
                              static_cast<char>(third), static_cast<char>(fourth)};
                }
            }
            input += "\r\n";
        }
        agreement.check(input);
        for (unsigned other = 0; other < 256; ++other) {
            agreement.check({static_cast<char>(first), '\x30', static_cast<char>(other), '\x30'});
            agreement.check({static_cast<char>(first), '\x31', '\x81', static_cast<char>(other)});
        }
    }
    EXPECT_EQ(agreement.disagreements(), 0);
}

// Pieces of any size give what the whole gives, with the longer sequences cut between them.
TEST(Standard, AnyCutGivesTheSameResult) {
    const std::vector<std::pair<Encoding, std::string>> cases = {
        {Encoding::euc_jp, "\x8F\xCD\xCD\xA4\xA2\r\n\x8E\xB1\x8F\xB0\xA1"},
        {Encoding::euc_jp,
         "\x8F\xCD\xCD"
         "a\n\x85"},
        {Encoding::gb18030, "\x84\x31\x82\x36\xA3\xA0\n\x90\x30\x81\x30\x81"},
        {Encoding::cp949, "\xB0\xA1\r\xC9\xA1"},
    };
    for (const auto& [encoding, bytes] : cases) {
        const text::DecodedText whole = text::decode_as(bytes, encoding);
        const text::DecodedText expected = checks::standard_decode(bytes, encoding);
        EXPECT_EQ(whole.ok, expected.ok) << hex(bytes);
        EXPECT_EQ(whole.error_offset, expected.error_offset) << hex(bytes);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            for (std::size_t second = cut; second <= bytes.size(); ++second) {
                text::StrictDecoder decoder(encoding);
                std::u16string pieces;
                const bool ok = decoder.feed(bytes.substr(0, cut), pieces) &&
                                decoder.feed(bytes.substr(cut, second - cut), pieces) &&
                                decoder.feed(bytes.substr(second), pieces) &&
                                decoder.finish(pieces);
                EXPECT_EQ(ok, whole.ok) << cut << " " << second;
                if (ok) {
                    EXPECT_EQ(pieces, whole.text) << cut << " " << second;
                } else {
                    EXPECT_EQ(decoder.error_offset(), whole.error_offset) << cut << " " << second;
                }
            }
        }
    }
}

}  // namespace
