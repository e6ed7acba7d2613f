// The strict decoders of the legacy encodings: what each byte sequence gives, and where the
// first bad one is, with the bytes written down.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "text/encoding/file_codec.h"
#include "text/encoding/strict_decoder.h"
#include "text/encoding/text_encoding.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/lrc_line_scan.h"

namespace {

namespace text = quilmere::text;
using namespace std::string_literals;
using text::Encoding;

// UTF-16 units as hex, for readable failures.
std::string show(std::u16string_view units) {
    std::string out;
    for (const char16_t unit : units) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(unit));
        out += hex;
    }
    return out;
}

struct Case {
    Encoding encoding;
    std::string bytes;
    std::u16string text;  // what a valid input gives
};

TEST(StrictDecoder, DecodesEachEncoding) {
    const std::vector<Case> cases = {
        // CP932: Microsoft's mapping where it differs from the JIS one.
        {Encoding::shift_jis, "\x81\x60"s, u"\uFF5E"},  // not U+301C
        {Encoding::shift_jis, "\x81\x7C"s, u"\uFF0D"},  // not U+2212
        {Encoding::shift_jis, "\x81\x5F"s, u"\uFF3C"},  // not U+005C
        {Encoding::shift_jis, "\x81\x61"s, u"\u2225"},  // not U+2016
        {Encoding::shift_jis, "\x81\x91\x81\x92\x81\xCA"s, u"\uFFE0\uFFE1\uFFE2"},
        {Encoding::shift_jis, "\x5C\x7E"s, u"\\~"},  // ASCII, not yen sign and overline
        // Control codes as Windows has them; ICU's converter alone rotates these three.
        {Encoding::shift_jis, "\x1A\x1C\x7F"s, u"\u001A\u001C\u007F"},
        // NEC row 13: circled one, the Ⅳ numeral, ㈱; the IBM extension's Ⅳ and an
        // NEC-selected IBM kanji.
        {Encoding::shift_jis, "\x87\x40\x87\x57\x87\x8A"s, u"\u2460\u2163\u3231"},
        {Encoding::shift_jis, "\xFA\x4D\xED\x40"s, u"\u2163\u7E8A"},
        {Encoding::shift_jis, "[00:01:00]\x82\xA0\xB1"s,
         u"[00:01:00]\u3042\uFF71"},                    // あ, half-width ア
        {Encoding::shift_jis, "\xF0\x40"s, u"\uE000"},  // the user-defined area
        {Encoding::euc_jp, "\xA4\xA2\x8E\xB1"s, u"\u3042\uFF71"},
        {Encoding::iso_2022_jp, "a\x1B$B$\"\x1B(Bb"s, u"a\u3042b"},
        {Encoding::gb18030, "\xC4\xE3\x81\x30\x81\x30\x95\x32\x82\x36"s, u"\u4F60\u0080\U00020000"},
        {Encoding::big5, "\xA4\xA4\xA1\x40"s, u"\u4E2D\u3000"},
        // Big5 as browsers read it: the Hong Kong characters of Cantonese lyrics (嘅咗唔冇佢啲嚟
        // 喺嘢乜睇), not CP950's private-use code points; a letter with its mark as two.
        {Encoding::big5,
         "\x9D\xEF\x9D\xF7\xAD\xF8\xC9\x4E\xCA\x5C\x9D\xF8\x91\xC1\x9D\xF6\x9D\xCF\xC9\x41\xDA\xBB"s,
         u"嘅咗唔冇佢啲嚟喺嘢乜睇"},
        {Encoding::big5, "\x88\x62\x88\xA5"s, u"\u00CA\u0304\u00EA\u030C"},
        {Encoding::big5, "\xF9\xFE\xA3\xC0"s, u"\uFFED\u2400"},  // where CP950 differs
        // ISO-2022-JP that ends its line in ASCII goes on in ASCII.
        {Encoding::iso_2022_jp, "\x1B$B0!\x1B(B\n0!"s, u"\u4E9C\n0!"},
        {Encoding::cp949, "\xB0\xA1\x81\x41"s, u"\uAC00\uAC02"},  // EUC-KR, then a CP949 syllable
        // As the standard reads them: JIS X 0212 in EUC-JP; the characters GB18030-2022 gave
        // real code points, IDEOGRAPHIC SPACE at A3 A0, the four-byte form of one of them.
        {Encoding::euc_jp, "\x8F\xCD\xCD\xA4\xA2"s, u"\u75B4\u3042"},
        {Encoding::gb18030, "\xA3\xA0\xA6\xD9\xA6\xDA\xFE\x59\xFE\xA0"s,
         u"\u3000\uFE10\uFE12\u9FB4\u9FBB"},
        {Encoding::gb18030, "\x84\x31\x82\x36\x82\x35\x90\x37"s, u"\uFE10\u9FB4"},
        {Encoding::utf16le, "A\0\x42\x30\x3D\xD8\x00\xDE"s, u"A\u3042\U0001F600"},
        {Encoding::utf16be, "\0A\x30\x42\xD8\x3D\xDE\x00"s, u"A\u3042\U0001F600"},
        {Encoding::utf32le, "\x00\xF6\x01\x00"s, u"\U0001F600"},
        {Encoding::utf32be, "\x00\x00\x30\x42"s, u"\u3042"},
        {Encoding::utf8, "\xE3\x81\x82"s, u"\u3042"},
        // UTF-16's and UTF-32's byte-order mark is their signature, left out; a second U+FEFF
        // is text. UTF-8's stays, as the file's own character.
        {Encoding::utf16le,
         "\xFF\xFE"
         "A\0"s,
         u"A"},
        {Encoding::utf16be, "\xFE\xFF\0A"s, u"A"},
        {Encoding::utf16be, "\xFE\xFF\xFE\xFF\0A"s, u"\uFEFFA"},
        {Encoding::utf16le, "A\0\xFF\xFE"s, u"A\uFEFF"},
        {Encoding::utf32le, "\xFF\xFE\0\0A\0\0\0"s, u"A"},
        {Encoding::utf32be, "\0\0\xFE\xFF\0\0\0A"s, u"A"},
        {Encoding::utf8,
         "\xEF\xBB\xBF"
         "A"s,
         u"\uFEFFA"},
        // CR LF and lone CRs become LF in every encoding.
        {Encoding::shift_jis, "a\r\n\x82\xA0\r\rb\r"s, u"a\n\u3042\n\nb\n"},
        {Encoding::utf16le, "a\0\r\0\n\0b\0\r\0"s, u"a\nb\n"},
        {Encoding::gb18030, ""s, u""},
    };
    for (const Case& c : cases) {
        const text::DecodedText result = text::decode_as(c.bytes, c.encoding);
        EXPECT_TRUE(result.ok) << text::encoding_label(c.encoding) << " " << show(c.text);
        EXPECT_EQ(show(result.text), show(c.text)) << text::encoding_label(c.encoding);
        EXPECT_TRUE(text::is_valid_in(c.bytes, c.encoding));
    }
}

struct BadCase {
    Encoding encoding;
    std::string bytes;
    std::size_t offset;  // of the first bad sequence
};

TEST(StrictDecoder, StopsAtTheFirstBadSequence) {
    const std::vector<BadCase> cases = {
        {Encoding::shift_jis, "ab\x80"s, 2},  // no character in CP932
        {Encoding::shift_jis,
         "ab\xA0"
         "cd"s,
         2},
        {Encoding::shift_jis, "\xFD"s, 0},
        {Encoding::shift_jis, "a\x82 b"s, 1},           // a lead byte without its trail
        {Encoding::shift_jis, "\x82\xA0\x85\x40"s, 2},  // unmapped
        {Encoding::shift_jis, "\x82\xA0\x82"s, 2},      // cut off at the end
        {Encoding::euc_jp, "\xA4\xA2\xA4"s, 2},
        {Encoding::euc_jp, "a\xFF"s, 1},
        {Encoding::iso_2022_jp, "a\x1B$B$"s, 4},   // half a character at the end
        {Encoding::iso_2022_jp, "a\xA4\xA2"s, 1},  // eight-bit bytes
        {Encoding::gb18030, "a\x80"s, 1},
        {Encoding::gb18030, "ab\x81\x30"s, 2},
        {Encoding::gb18030, "\xC4\xE3\xFF"s, 2},
        {Encoding::big5, "\xA4\xA4\xA1\x30"s, 2},  // a lead byte with no trail
        {Encoding::big5, "\xA4"s, 0},
        // Bytes the encoding does not define, refused in every decoder as CP932 refuses them.
        {Encoding::euc_jp, "a\x80"s, 1},
        {Encoding::euc_jp, "a\x85"s, 1},
        {Encoding::euc_jp, "\xA4\xA2\x9F"s, 2},
        {Encoding::big5, "a\x80"s, 1},
        {Encoding::big5, "a\xFF"s, 1},
        {Encoding::cp949, "a\x80"s, 1},
        {Encoding::cp949, "a\xFF"s, 1},
        {Encoding::big5, "\x81\x40"s, 0},  // CP950's user-defined area, nothing in the standard
        // An undefined byte after JIS X 0212, on its line or on a later one.
        {Encoding::euc_jp, "\x8F\xCD\xCD\x97\n"s, 3},
        {Encoding::euc_jp, "E`\x8F\xCD\xCD\x97"s, 5},
        {Encoding::euc_jp, "\x8F\xCD\xCD\n\xA4\xA2\x85\n"s, 6},
        {Encoding::euc_jp, "\x8F\xCD\xCD\x8F\xA2"s, 3},  // cut off at the end
        {Encoding::euc_jp,
         "\x8F\xCD"
         "a"s,
         0},
        // What ICU reads but neither the standard nor Python's codecs define: IBM's characters
        // in EUC-JP, CP949's user-defined area.
        {Encoding::euc_jp, "a\x8E\xE0"s, 1},
        {Encoding::euc_jp, "a\x8E\xE2"s, 1},
        {Encoding::euc_jp, "\x8F\xF3\xA1"s, 0},
        {Encoding::euc_jp, "\xA4\xA2\x8F\xF3\xB7"s, 2},
        {Encoding::cp949, "\xC9\xA1"s, 0},
        {Encoding::cp949, "a\xFE\xFE"s, 1},
        {Encoding::gb18030, "\x84\x31\xA5\x30"s, 0},  // no code point: past U+FFFF
        {Encoding::gb18030, "\xE3\x32\x9A\x36"s, 0},  // past U+10FFFF
        {Encoding::big5, "\xA4\x0A"s, 0},             // an ASCII byte after a lead byte
        // ISO-2022-JP: a line break in a two-byte set is refused, never read as ASCII after it.
        {Encoding::iso_2022_jp, "\x1B$B0!\n0!\x1B(B"s, 5},
        {Encoding::iso_2022_jp, "a\r\n\x1B$B0!\r\n"s, 8},
        {Encoding::iso_2022_jp, "\x1B$B0\n"s, 3},  // half a character before it
        // A control byte in the pair before the break: the converter's own fault comes first.
        {Encoding::iso_2022_jp, "\x1B$B$50\0\r\n"s, 5},
        {Encoding::iso_2022_jp, "\x1B$B0!\t\n"s, 5},
        {Encoding::iso_2022_jp, "\x1B$B$\"\x1B\r\nx"s, 5},  // an escape cut by the break
        {Encoding::cp949, "\xB0\xA1\xA1\x30"s, 2},
        {Encoding::cp949, "\xB0"s, 0},
        {Encoding::utf16le,
         "A\0\x00\xD8"
         "B\0"s,
         2},                                     // a lone lead surrogate
        {Encoding::utf16le, "A\0\x00\xDC"s, 2},  // a lone trail surrogate
        {Encoding::utf16le, "A\0\x00\xD8"s, 2},  // a lead at the end
        {Encoding::utf16le, "A\0B"s, 2},         // an odd byte at the end
        {Encoding::utf16be, "\0A\xDC\x00"s, 2},
        {Encoding::utf32le, "A\0\0\0\x00\xD8\0\0"s, 4},  // a surrogate
        {Encoding::utf32be, "\0\0\0A\0\x11\0\0"s, 4},    // above U+10FFFF
        {Encoding::utf32le, "A\0\0\0B\0"s, 4},
    };
    for (const BadCase& c : cases) {
        const text::DecodedText result = text::decode_as(c.bytes, c.encoding);
        EXPECT_FALSE(result.ok) << text::encoding_label(c.encoding) << " offset " << c.offset;
        EXPECT_EQ(result.error_offset, c.offset) << text::encoding_label(c.encoding);
        EXPECT_TRUE(result.text.empty());
        std::size_t offset = 0;
        EXPECT_FALSE(text::is_valid_in(c.bytes, c.encoding, &offset));
        EXPECT_EQ(offset, c.offset) << text::encoding_label(c.encoding);
    }
}

// UTF-8 read through ICU judges exactly as the program's own decoder does.
TEST(StrictDecoder, Utf8AgreesWithTheFileDecoder) {
    const std::vector<std::string> inputs = {
        "a\xC0\xAF",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "ab\xE3\x81",
        "\xE3\x81"
        "a",
        "\x80",
        "\xC2",
        "\xF0\x9F\x98\x80",
        "ok",
        "\xE3\x81\x82\xFF\xFE",
        "\xF8\x88\x80\x80\x80",
    };
    for (const std::string& bytes : inputs) {
        text::Utf8Checker checker;
        const bool expected_ok = checker.feed(bytes) && checker.finish();
        const text::DecodedText result = text::decode_as(bytes, Encoding::utf8);
        EXPECT_EQ(result.ok, expected_ok) << show(std::u16string(bytes.begin(), bytes.end()));
        if (!expected_ok) {
            EXPECT_EQ(result.error_offset, checker.error_offset());
        }
    }
}

// Pieces of any size give what the whole gives: a character, an escape sequence or a CR LF may
// be split between two pieces.
TEST(StrictDecoder, AnyCutGivesTheSameResult) {
    const std::vector<Case> cases = {
        {Encoding::shift_jis, "[00:01:00]\x82\xA0\r\n\x87\x8A\r\xFA\x4D\x80"s, u""},
        {Encoding::iso_2022_jp, "a\r\n\x1B$B$\"$$\x1B(B\rb"s, u""},
        {Encoding::gb18030, "\x95\x32\x82\x36\r\n\xC4\xE3\x81\x30"s, u""},
        {Encoding::utf16le, "\x3D\xD8\x00\xDE\r\0\n\0\x00\xD8"s, u""},
        // A lead surrogate followed by a unit that is no trail, the fault at byte 4 however
        // the cuts fall; the same with a lead byte followed by ASCII.
        {Encoding::utf16le, "\xA4\xFF\xCF\x00\x3D\xD8\xFF\x02\xA4\xFF"s, u""},
        {Encoding::utf16be, "\0a\0\n\xD8\x3D\0b"s, u""},
        {Encoding::shift_jis, "ab\r\n\x82 b\x82\xA0"s, u""},
        {Encoding::big5, "\xA4\xA4\xA1\x30\r"s, u""},
    };
    for (const Case& c : cases) {
        const text::DecodedText whole = text::decode_as(c.bytes, c.encoding);
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            for (std::size_t second = cut; second <= c.bytes.size(); ++second) {
                text::StrictDecoder decoder(c.encoding);
                std::u16string pieces;
                const bool ok = decoder.feed(c.bytes.substr(0, cut), pieces) &&
                                decoder.feed(c.bytes.substr(cut, second - cut), pieces) &&
                                decoder.feed(c.bytes.substr(second), pieces) &&
                                decoder.finish(pieces);
                EXPECT_EQ(ok, whole.ok) << cut << " " << second;
                if (ok) {
                    EXPECT_EQ(show(pieces), show(whole.text)) << cut << " " << second;
                } else {
                    EXPECT_EQ(decoder.error_offset(), whole.error_offset) << cut << " " << second;
                }
            }
        }
    }
}

// CP932 is looked up in a table of ICU's answers: every one- and two-byte sequence, alone and
// between ASCII, must give what ICU itself gives, but for the single bytes the encoding leaves
// undefined. EUC-JP, GB18030 and CP949 are read as the standard reads them (Standard.*), which
// is ICU's reading but for the sequences the README lists, where ICU gives a character that the
// standard does not have or a private-use one where it has a real one.
TEST(StrictDecoder, LookupsAgreeWithIcu) {
    const auto hex = [](unsigned first, unsigned second) {
        char out[8];
        std::snprintf(out, sizeof out, "%02X%02X", first, second);
        return std::string(out);
    };
    std::map<Encoding, std::set<std::string>> listed = {
        {Encoding::shift_jis, {}},
        {Encoding::euc_jp, {"8EE0", "8EE1", "8EE2"}},
        {Encoding::gb18030,
         {"A3A0", "A6D9", "A6DA", "A6DB", "A6DC", "A6DD", "A6DE", "A6DF", "A6EC", "A6ED", "A6F3",
          "FE59", "FE61", "FE66", "FE67", "FE6D", "FE7E", "FE90", "FEA0"}},
        {Encoding::cp949, {}},
    };
    for (const unsigned lead : {0xC9u, 0xFEu}) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            listed[Encoding::cp949].insert(hex(lead, trail));  // CP949's user-defined area
        }
    }
    for (const auto& [encoding, expected] : listed) {
        std::set<std::string> disagreements;
        for (unsigned first = 0; first < 256; ++first) {
            for (unsigned second = 0; second < 257; ++second) {
                std::string bytes(1, static_cast<char>(first));
                if (second < 256) {
                    bytes += static_cast<char>(second);
                }
                // "b", as FE 61 ("a") is one of the sequences listed.
                for (const std::string& input : {bytes, "[00:01:00]" + bytes + "b\r\n"}) {
                    const text::DecodedText reference =
                        quilmere::text::checks::icu_reference_decode(input, encoding);
                    const text::DecodedText result = text::decode_as(input, encoding);
                    if (result.ok != reference.ok || result.text != reference.text ||
                        result.error_offset != reference.error_offset) {
                        disagreements.insert(hex(first, second).substr(0, second < 256 ? 4 : 2));
                    }
                }
            }
        }
        EXPECT_EQ(disagreements, expected) << text::encoding_label(encoding);
    }
}

// The WHATWG big5 index, pointer to code point, as the standard publishes it.
std::map<unsigned, char32_t> big5_index() {
    std::map<unsigned, char32_t> index;
    std::ifstream file(QUILMERE_TEST_DATA "/index-big5.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        index[static_cast<unsigned>(std::stoul(line.substr(0, tab)))] =
            static_cast<char32_t>(std::stoul(line.substr(tab + 1), nullptr, 16));
    }
    return index;
}

std::u16string utf16(char32_t c) {
    if (c < 0x10000) {
        return std::u16string(1, static_cast<char16_t>(c));
    }
    return {static_cast<char16_t>(0xD7C0 + (c >> 10)), static_cast<char16_t>(0xDC00 | (c & 0x3FF))};
}

// Every two-byte sequence as the standard's big5 decoder reads it: the index's code point, the
// four letters with a mark, or a fault at the lead byte.
TEST(Big5, EverySequenceAsTheStandard) {
    const std::map<unsigned, char32_t> index = big5_index();
    ASSERT_EQ(index.size(), 18590u);
    const std::map<unsigned, std::u16string> combined = {{1133, u"\u00CA\u0304"},
                                                         {1135, u"\u00CA\u030C"},
                                                         {1164, u"\u00EA\u0304"},
                                                         {1166, u"\u00EA\u030C"}};
    int disagreements = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            std::u16string expected;
            const bool in_range =
                (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
            if (in_range) {
                const unsigned pointer = (lead - 0x81) * 157 + trail - (trail < 0x7F ? 0x40 : 0x62);
                if (const auto found = index.find(pointer); found != index.end()) {
                    expected = utf16(found->second);
                } else if (const auto pair = combined.find(pointer); pair != combined.end()) {
                    expected = pair->second;
                }
            }
            const std::string bytes = {'a', static_cast<char>(lead), static_cast<char>(trail)};
            const text::DecodedText result = text::decode_as(bytes, Encoding::big5);
            const bool agrees = expected.empty() ? !result.ok && result.error_offset == 1
                                                 : result.ok && result.text == u"a" + expected;
            if (!agrees && ++disagreements <= 5) {
                ADD_FAILURE() << std::hex << lead << " " << trail;
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

// Where CP950 has a character of its own (not a private-use one), Big5 reads it alike, but for
// the one the README names.
TEST(Big5, KeepsCp950WhereItHasACharacter) {
    std::vector<std::string> differ;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
            const text::DecodedText cp950 =
                text::checks::icu_reference_decode(bytes, Encoding::big5);
            if (!cp950.ok || (cp950.text[0] >= 0xE000 && cp950.text[0] <= 0xF8FF)) {
                continue;
            }
            if (text::decode_as(bytes, Encoding::big5).text != cp950.text) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%02X%02X", lead, trail);
                differ.emplace_back(hex);
            }
        }
    }
    EXPECT_EQ(differ, std::vector<std::string>{"F9FE"});
}

// Inputs that put every kind of byte before, on and after the edges of sixteen-byte blocks.
std::vector<std::string> block_edge_inputs() {
    const std::vector<std::string> pieces = {"a",
                                             "\n",
                                             "\r\n",
                                             "\xE3\x81\x82",
                                             "\xC2\x85",
                                             "\xE2\x80\xA8",
                                             "\xF0\x9F\x98\x80",
                                             "\x82\xA0",
                                             "\xA4\xA2",
                                             "\x80",
                                             "\xE3\x81",
                                             "\xFF",
                                             "\x1F",
                                             "\xED\xA0\x80",
                                             "[",
                                             "<"};
    std::vector<std::string> inputs;
    for (const std::string& piece : pieces) {
        for (std::size_t before = 0; before <= 33; ++before) {
            for (const std::size_t after : {0, 1, 7, 15, 16, 17}) {
                inputs.push_back(std::string(before, 'x') + piece + std::string(after, 'y'));
            }
        }
    }
    return inputs;
}

// Each SSE2 path and its portable twin give the same on the same inputs. In a build without
// SSE2 both names run the portable code.
TEST(FastPaths, AgreeWithTheirPortableTwins) {
    using text::detail::Path;
    const std::vector<std::string> inputs = block_edge_inputs();
    const text::SequenceTable* tables[] = {text::SequenceTable::of("ibm-943_P15A-2003"),
                                           text::SequenceTable::standard(Encoding::big5)};
    for (const std::string& input : inputs) {
        text::Utf8Checker fast(Path::sse2);
        text::Utf8Checker portable(Path::portable);
        const bool fast_ok = fast.feed(input) && fast.finish();
        EXPECT_EQ(fast_ok, portable.feed(input) && portable.finish())
            << show(std::u16string(input.begin(), input.end()));
        EXPECT_EQ(fast.error_offset(), portable.error_offset());
        const std::u16string_view as_units(reinterpret_cast<const char16_t*>(input.data()),
                                           input.size() / 2);
        for (std::size_t from = 0; from <= input.size(); from += 5) {
            EXPECT_EQ(text::detail::find_line_break<Path::sse2>(std::string_view(input), from),
                      text::detail::find_line_break<Path::portable>(std::string_view(input), from));
            if (from <= as_units.size()) {
                EXPECT_EQ(text::detail::find_line_break<Path::sse2>(as_units, from),
                          text::detail::find_line_break<Path::portable>(as_units, from));
            }
            for (std::size_t to = from; to <= input.size(); to += 3) {
                EXPECT_EQ(text::detail::find_last_tag_opening<Path::sse2>(std::string_view(input),
                                                                          from, to),
                          text::detail::find_last_tag_opening<Path::portable>(
                              std::string_view(input), from, to));
            }
        }
        // The same searches over UTF-16: "[" and "<" around the edges of eight-unit blocks.
        std::u16string wide(input.begin(), input.end());
        for (std::size_t from = 0; from <= wide.size(); from += 3) {
            for (std::size_t to = from; to <= wide.size(); to += 2) {
                EXPECT_EQ(text::detail::find_last_tag_opening<Path::sse2>(std::u16string_view(wide),
                                                                          from, to),
                          text::detail::find_last_tag_opening<Path::portable>(
                              std::u16string_view(wide), from, to));
            }
        }
        for (const text::SequenceTable* table : tables) {
            std::u16string fast_units;
            std::u16string portable_units;
            const auto a = table->decode(input, fast_units, Path::sse2);
            const auto b = table->decode(input, portable_units, Path::portable);
            EXPECT_EQ(a.taken, b.taken);
            EXPECT_EQ(a.fault, b.fault);
            EXPECT_EQ(fast_units, portable_units);
            std::string fast_bytes;
            std::string portable_bytes;
            table->decode(input, fast_bytes, Path::sse2);
            table->decode(input, portable_bytes, Path::portable);
            EXPECT_EQ(fast_bytes, portable_bytes);
        }
        // UTF-16 to UTF-8: ASCII runs with other units around the edges of eight-unit blocks.
        std::u16string units;
        for (const char c : input) {
            units += static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'\u3042';
        }
        std::string fast_utf8;
        std::string portable_utf8;
        text::detail::append_utf8(units, fast_utf8, Path::sse2);
        text::detail::append_utf8(units, portable_utf8, Path::portable);
        EXPECT_EQ(fast_utf8, portable_utf8);
    }
}

// The batch tool's form: the same text as UTF-8, a surrogate pair split between pieces too.
TEST(StrictUtf8Decoder, GivesTheTextAsUtf8) {
    const std::string bytes = "\x95\x32\x82\x36[00:01:00]\xC4\xE3\r\n";
    const std::string expected = "\xF0\xA0\x80\x80[00:01:00]\xE4\xBD\xA0\n";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        text::StrictUtf8Decoder decoder(Encoding::gb18030);
        std::string out;
        ASSERT_TRUE(decoder.feed(bytes.substr(0, cut), out));
        ASSERT_TRUE(decoder.feed(bytes.substr(cut), out));
        ASSERT_TRUE(decoder.finish(out));
        EXPECT_EQ(out, expected) << cut;
    }
    text::StrictUtf8Decoder decoder(Encoding::big5);
    std::string out;
    EXPECT_TRUE(decoder.feed("\xA4\xA4", out));
    EXPECT_FALSE(decoder.feed("\xA4", out) && decoder.finish(out));
    EXPECT_EQ(decoder.error_offset(), 2u);
    EXPECT_EQ(out, "\xE4\xB8\xAD");
}

TEST(TextEncoding, NamesInAnyCase) {
    const std::vector<std::pair<std::string, Encoding>> names = {
        {"utf-8", Encoding::utf8},
        {"Shift_JIS", Encoding::shift_jis},
        {"CP932", Encoding::shift_jis},
        {"euc-jp", Encoding::euc_jp},
        {"ISO-2022-JP", Encoding::iso_2022_jp},
        {"utf-16le", Encoding::utf16le},
        {"UTF-16BE", Encoding::utf16be},
        {"gb18030", Encoding::gb18030},
        {"BIG5", Encoding::big5},
        {"cp949", Encoding::cp949},
        {"EUC-KR", Encoding::cp949},
    };
    for (const auto& [name, encoding] : names) {
        EXPECT_EQ(text::encoding_from_name(name), encoding) << name;
    }
    for (const char* unknown : {"auto", "utf8", "sjis", "utf-32le", "", "shift_jis "}) {
        EXPECT_EQ(text::encoding_from_name(unknown), std::nullopt) << unknown;
    }
    EXPECT_EQ(text::choosable_encodings().size(), 9u);
    EXPECT_EQ(text::encoding_label(Encoding::shift_jis), "Shift_JIS (CP932)");
}

}  // namespace
