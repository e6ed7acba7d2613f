/*
 * Holds the UTF-8 checker, the folding of carriage returns, the encoder and the reading of files
 * against tables of known bytes and a slower model. Bytes go through decode_text, which checks
 * them, folds their line ends and then decodes them; read_text_file puts the reading of a file in
 * front of that. The order matters, because error offsets count the bytes as they stood before
 * folding. The tables of well-formed and ill-formed input are shared by several tests, so a new
 * row is also tried in pieces, and in the round trip or the random mix. The tests on files write
 * into a temporary directory that is made and removed for each test.
 */
#include "text/encoding/file_codec.h"

#include "utf8_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using quilmere::text::encode_text;
using quilmere::text::Utf8Checker;

// Code points as "U+0061 U+000A ...", so that a failure shows what differs.
std::string show(std::u32string_view text) {
    std::string shown;
    // The longest output is "U+", eight hex digits, a space and the closing nul, 12 characters in
    // all, so even a value beyond U+10FFFF fits.
    char buffer[16];
    for (const char32_t c : text) {
        std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(c));
        shown += buffer;
    }
    return shown;
}

// Bytes as "E3 81 82 ...".
std::string hex(std::string_view bytes) {
    std::string shown;
    char buffer[8];
    for (const char b : bytes) {
        // Without the cast a byte from 80 up would be negative where char is signed and would
        // print as FFFFFFE3 instead of E3.
        std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(b));
        shown += buffer;
    }
    // The space after the last byte stays; the trace in AnyCutGivesTheSameResult relies on it to
    // part the bytes from its own words.
    return shown;
}

// What the program makes of a file's bytes: checked whole, line ends folded, decoded (by Qt in
// the window; by the model here).
struct Decoded {
    bool ok = true;
    // Has a meaning only when ok is false; it stays 0 otherwise.
    std::size_t error_offset = 0;
    std::u32string text;
};

// Takes a copy, because folding changes the bytes in place and the callers still need theirs.
Decoded decode_text(std::string bytes) {
    Utf8Checker checker;
    // feed reports a fault in the bytes it gets; finish reports a sequence still open at the end,
    // as in "ab\xC3". finish is not called after a failed feed.
    if (!checker.feed(bytes) || !checker.finish()) {
        return {false, checker.error_offset(), {}};
    }
    // Folding comes after the check so that offsets match the file. In "a\r\nb\r\n\xFF" the fault
    // is at 6; folded first, it would be found at 4. The model is given only bytes that passed the
    // check.
    quilmere::text::fold_carriage_returns(bytes);
    return {true, 0, quilmere::text::checks::model_decode(bytes)};
}

// A whole file read that way.
struct ReadResult {
    // The error decides which field below counts: system_error for cannot_read, error_offset for
    // invalid_utf8.
    enum class Error { none, cannot_read, invalid_utf8 };
    std::u32string text;
    Error error = Error::none;
    int system_error = 0;
    std::size_t error_offset = 0;
};

ReadResult read_text_file(const std::string& path) {
    ReadResult result;
    const quilmere::text::FileBytes file = quilmere::text::read_file_bytes(path);
    // Returns before decoding, so that bytes from a failed read are never judged as text.
    if (file.system_error != 0) {
        result.error = ReadResult::Error::cannot_read;
        result.system_error = file.system_error;
        return result;
    }
    const Decoded decoded = decode_text(file.bytes);
    // Needs no return of its own: after a fault the decoded text is empty, and so is the result's.
    if (!decoded.ok) {
        result.error = ReadResult::Error::invalid_utf8;
        result.error_offset = decoded.error_offset;
    }
    result.text = decoded.text;
    return result;
}

// Well-formed input and the text it gives.
struct ValidCase {
    // `name` goes into the trace of a failure. `text` has its line ends already folded, so it
    // holds no CR.
    const char* name;
    std::string bytes;
    std::u32string text;
};

const std::vector<ValidCase>& valid_cases() {
    // Built at the first call and then shared by reference. The rows take the first and last code
    // point of each sequence length, then the mixes of CR and LF. Input with a nul needs the s
    // suffix, since a plain literal would end at the nul. A literal is split where the next letter
    // is a hex digit, which the escape before it would swallow.
    static const std::vector<ValidCase> cases = {
        {"empty", "", U""},
        {"nul byte", "a\0b"s, U"a\0b"s},
        {"U+007F, last of one byte", "\x7F", U"\u007F"},
        {"U+0080, first of two bytes", "\xC2\x80", U"\u0080"},
        {"U+07FF, last of two bytes", "\xDF\xBF", U"\u07FF"},
        {"U+0800, first of three bytes", "\xE0\xA0\x80", U"\u0800"},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"U+E000, just above the surrogates", "\xEE\x80\x80", U"\uE000"},
        {"U+FFFF, last of three bytes", "\xEF\xBF\xBF", U"\uFFFF"},
        {"U+10000, first of four bytes", "\xF0\x90\x80\x80", U"\U00010000"},
        {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"Japanese", "\xE5\xA4\x9C\xE7\xA9\xBA", U"夜空"},
        {"byte-order mark kept", "\xEF\xBB\xBF[00:01:00]a", U"\uFEFF[00:01:00]a"},
        {"byte-order mark alone", "\xEF\xBB\xBF", U"\uFEFF"},
        {"CR LF", "a\r\nb\r\n", U"a\nb\n"},
        {"lone CR", "a\rb\r", U"a\nb\n"},
        {"CR CR LF", "a\r\r\nb", U"a\n\nb"},
        {"LF CR", "a\n\rb", U"a\n\nb"},
        {"CR LF LF", "a\r\n\nb", U"a\n\nb"},
        {"CR at the very start", "\r\na", U"\na"},
        {"other breaks untouched",
         "a\xC2\x85"
         "b\xE2\x80\xA8"
         "c\v\fd",
         U"a\u0085b\u2028c\v\fd"},
        {"NBSP and ideographic space untouched", "\xC2\xA0\xE3\x80\x80", U"\u00A0\u3000"},
        {"long ASCII run with CR LF", "[00:00:01]abcdefgh\r\n[00:00:02]ijklmnop\r\n",
         U"[00:00:01]abcdefgh\n[00:00:02]ijklmnop\n"},
    };
    return cases;
}

TEST(ReadingBytes, WellFormedInputGivesItsCodePoints) {
    for (const ValidCase& c : valid_cases()) {
        SCOPED_TRACE(c.name);
        // The one-call check must agree with the checker that decode_text feeds.
        EXPECT_TRUE(quilmere::text::is_utf8(c.bytes));
        const auto result = decode_text(c.bytes);
        EXPECT_TRUE(result.ok);
        // Compared as code point lists, so that a CR, a nul or a byte-order mark can be seen in
        // the message.
        EXPECT_EQ(show(result.text), show(c.text));
    }
}

// Ill-formed input and the byte offset of its first bad sequence.
struct InvalidCase {
    const char* name;
    std::string bytes;
    // Where the bad sequence starts, not the byte that spoils it: E3 81 41 gives 0, although the
    // third byte is the wrong one.
    std::size_t offset;
};

const std::vector<InvalidCase>& invalid_cases() {
    // The rows cover overlong forms, surrogates, values above U+10FFFF, bytes that cannot start a
    // sequence, and sequences cut short at the end or by another byte. The last rows fix how
    // offsets count: two for CR LF and three for the byte-order mark.
    static const std::vector<InvalidCase> cases = {
        {"stray continuation byte", "\x80", 0},
        {"stray continuation after ASCII", "abc\xBF", 3},
        {"continuation after a complete sequence", "\xC3\xA9\xA9", 2},
        {"overlong two bytes C0", "\xC0\x80", 0},
        {"overlong two bytes C1", "a\xC1\xBF", 1},
        {"overlong three bytes", "\xE0\x80\x80", 0},
        {"overlong three bytes, highest", "\xE0\x9F\xBF", 0},
        {"overlong four bytes", "\xF0\x80\x80\x80", 0},
        {"overlong four bytes, highest", "\xF0\x8F\xBF\xBF", 0},
        {"surrogate U+D800", "ab\xED\xA0\x80", 2},
        {"surrogate U+DFFF", "\xED\xBF\xBF", 0},
        {"above U+10FFFF with F4", "\xF4\x90\x80\x80", 0},
        {"lead byte F5", "\xF5\x80\x80\x80", 0},
        {"byte FE", "\xFE", 0},
        {"byte FF", "a\xFF", 1},
        {"truncated two bytes at the end", "ab\xC3", 2},
        {"truncated three bytes at the end", "\xE3\x81", 0},
        {"truncated four bytes at the end", "x\xF0\x9F\x98", 1},
        {"truncated three bytes before ASCII",
         "\xE3\x81"
         "a\xE3\x81\x82",
         0},
        {"bad second byte", "\xE3\x41\x81", 0},
        {"bad third byte", "\xE3\x81\x41", 0},
        {"bad fourth byte", "\xF0\x9F\x98\xC0", 0},
        {"lead byte cut by a new lead", "\xC3\xC3\xA9", 0},
        {"first of two faults",
         "a\x80"
         "b\xFF",
         1},
        {"offset counts bytes, not code points", "\xE5\xA4\x9C\xE7\xA9\xBA\x80", 6},
        {"offset counts CR LF as two bytes", "a\r\nb\r\n\xFF", 6},
        {"offset counts the byte-order mark", "\xEF\xBB\xBF\xC0", 3},
    };
    return cases;
}

TEST(ReadingBytes, IllFormedInputFailsAtItsFirstBadSequence) {
    for (const InvalidCase& c : invalid_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(quilmere::text::is_utf8(c.bytes));
        // The model is held against the table too, because the random test below takes its
        // expected results from the model alone.
        EXPECT_EQ(quilmere::text::checks::model_first_fault(c.bytes), c.offset);
        const auto result = decode_text(c.bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error_offset, c.offset);
        // No part of the text before the fault may come out.
        EXPECT_TRUE(result.text.empty());
    }
}

// The check takes eight or sixteen bytes at a time: a CR or a non-ASCII byte at any position of
// such a block must still get its own treatment.
TEST(ReadingBytes, SpecialBytesAtEveryPositionOfTheFastPath) {
    // 40 bytes make two blocks of sixteen and one of eight, so the special byte visits each place
    // in both block sizes.
    const std::string ascii(40, 'x');
    for (std::size_t at = 0; at < ascii.size(); ++at) {
        SCOPED_TRACE("position " + std::to_string(at));
        std::string with_cr_lf = ascii;
        // One x becomes two bytes, and folding makes them one LF again. The decoded text is back
        // at 40 code points, with the break at index `at`.
        with_cr_lf.replace(at, 1, "\r\n");
        std::u32string expected(ascii.size(), U'x');
        expected[at] = U'\n';
        EXPECT_EQ(show(decode_text(with_cr_lf).text), show(expected));

        std::string with_cr = ascii;
        with_cr[at] = '\r';
        EXPECT_EQ(show(decode_text(with_cr).text), show(expected));

        std::string with_e_acute = ascii;
        with_e_acute.replace(at, 1, "\xC3\xA9");
        // Overwrites the LF set above. The two bytes of é are one code point, so the length stays
        // 40.
        expected[at] = U'é';
        EXPECT_EQ(show(decode_text(with_e_acute).text), show(expected));

        std::string with_stray = ascii;
        with_stray[at] = '\x80';
        const auto stray = decode_text(with_stray);
        EXPECT_FALSE(stray.ok);
        EXPECT_EQ(stray.error_offset, at);
        // Fed directly, without finish: a stray byte must be reported by feed itself, which
        // decode_text would not show.
        Utf8Checker checker;
        EXPECT_FALSE(checker.feed(with_stray));
        EXPECT_EQ(checker.error_offset(), at);
    }
}

// Long enough for many blocks; sequences and CR LF pairs straddle the joints.
TEST(ReadingBytes, LongInputKeepsSequencesAcrossInternalSteps) {
    std::string bytes;
    std::u32string expected;
    for (int i = 0; i < 20000; ++i) {
        // Each round adds 15 bytes, an odd number, so the sequences and the CR LF pairs shift
        // against blocks of eight or sixteen from round to round.
        bytes += "[00:00:0" + std::to_string(i % 10) + "]\xE5\xA4\x9C\r\n";
        expected += U"[00:00:0" + std::u32string(1, U'0' + i % 10) + U"]夜\n";
        // This CR follows a complete CR LF and stands before a bracket, so it is a line end of its
        // own and adds a second LF.
        if (i % 7 == 0) {
            bytes += "\r";
            expected += U"\n";
        }
    }
    const auto result = decode_text(bytes);
    ASSERT_TRUE(result.ok);
    // Compared inside EXPECT_TRUE, so a failure does not print the whole long text.
    EXPECT_TRUE(result.text == expected);

    // The last round is 19999, a multiple of 7, so the last byte is a lone CR. Replacing it breaks
    // no sequence, and the fault is exactly there.
    const std::size_t late = bytes.size() - 1;
    bytes[late] = '\xFF';
    const auto failed = decode_text(bytes);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error_offset, late);
    Utf8Checker checker;
    EXPECT_FALSE(checker.feed(bytes) && checker.finish());
    EXPECT_EQ(checker.error_offset(), late);
}

// The checker must judge bytes cut anywhere as it judges them whole.
TEST(Utf8Checker, AnyCutGivesTheSameResult) {
    std::vector<std::string> samples = {
        "\xEF\xBB\xBF[00:01:00]\xE5\xA4\x9C\xE7\xA9\xBA\r\n\r[2|00:02:00]\xF0\x9F\x8E\xB5 "
        "\xC2\xA0\r",
        "ab\xE3\x81"
        "c",             // truncated in the middle
        "\xF0\x9F\x98",  // truncated at the end
        "a\r\n\xED\xA0\x80",
    };
    // Both tables join the samples, so the rows at the limits of a sequence are cut at each of
    // their bytes as well.
    for (const InvalidCase& c : invalid_cases()) {
        samples.push_back(c.bytes);
    }
    for (const ValidCase& c : valid_cases()) {
        samples.push_back(c.bytes);
    }
    for (const std::string& bytes : samples) {
        const auto whole = decode_text(bytes);
        // Pieces of one byte split each sequence everywhere; the largest piece is the whole input.
        // The empty sample has no piece size and passes through without a check.
        for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
            SCOPED_TRACE(hex(bytes) + "in pieces of " + std::to_string(piece));
            Utf8Checker checker;
            bool valid = true;
            // Stops at the first refused piece. substr shortens the last piece where fewer bytes
            // are left.
            for (std::size_t at = 0; at < bytes.size() && valid; at += piece) {
                valid = checker.feed(std::string_view(bytes).substr(at, piece));
            }
            valid = valid && checker.finish();
            EXPECT_EQ(valid, whole.ok);
            if (!whole.ok) {
                // The offset counts from the start of the input, not of the piece. A sequence
                // opened in one piece and spoilt in a later one is reported at its lead byte.
                EXPECT_EQ(checker.error_offset(), whole.error_offset);
            }
        }
    }
}

// The check works on whole blocks of bytes where it can; it must judge every input as the
// byte-by-byte model does, with faults and open sequences at every place in and across blocks.
TEST(Utf8Checker, AgreesWithTheModelOnRandomInput) {
    std::vector<std::string> fragments = {"a",
                                          "[00:01:23]",
                                          "\r\n",
                                          " ",
                                          "\xC3\xA9",
                                          "\xDF\xBF",
                                          "\xE5\xA4\x9C",
                                          "\xE0\xA0\x80",
                                          "\xED\x9F\xBF",
                                          "\xEE\x80\x80",
                                          "\xEF\xBF\xBF",
                                          "\xF0\x90\x80\x80",
                                          "\xF0\x9F\x8E\xB5",
                                          "\xF4\x8F\xBF\xBF",
                                          "0123456789abcdef"};
    // The border within the list: indices below it are well-formed pieces, those from it on are
    // the faults appended next.
    const std::size_t valid_fragments = fragments.size();
    for (const InvalidCase& c : invalid_cases()) {
        fragments.push_back(c.bytes);
    }
    // A fixed seed, and mt19937 gives the same numbers with each standard library, so a failure
    // can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 30000; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 40);
        // Mostly valid, with a fault now and then so that it lands anywhere in a block.
        for (int k = 0; k < count; ++k) {
            // Only decides what is picked, not what is expected. Two faults may join into a good
            // sequence: E3 81 followed by a stray 80 is U+3040. The model therefore judges the
            // finished bytes.
            const bool fault = random() % 30 == 0;
            bytes +=
                fault ? fragments[valid_fragments + random() % (fragments.size() - valid_fragments)]
                      : fragments[random() % valid_fragments];
        }
        // One round in ten overwrites a single byte with a random value, which reaches
        // combinations that the fragments do not hold. The test for empty comes first because the
        // remainder by a size of 0 is undefined.
        if (random() % 10 == 0 && !bytes.empty()) {
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        // Holds no value when the bytes are well-formed.
        const auto fault = quilmere::text::checks::model_first_fault(bytes);
        Utf8Checker checker;
        // The cut may be 0, so the checker must also accept an empty first piece.
        const std::size_t cut = bytes.empty() ? 0 : random() % bytes.size();
        const bool ok = checker.feed(std::string_view(bytes).substr(0, cut)) &&
                        checker.feed(std::string_view(bytes).substr(cut)) && checker.finish();
        // ASSERT ends the test at the first difference instead of reporting up to 30000 rounds.
        ASSERT_EQ(ok, !fault) << hex(bytes);
        if (!ok) {
            ASSERT_EQ(checker.error_offset(), *fault) << hex(bytes);
        }
    }
}

TEST(Utf8Checker, TakesNothingAfterAFault) {
    Utf8Checker decoder;
    EXPECT_TRUE(decoder.feed("ab"));
    EXPECT_FALSE(
        decoder.feed("\xFF"
                     "c"));
    // A fault is final: these bytes are good in themselves but are refused, and the offset stays
    // at 2, counted over both earlier pieces.
    EXPECT_FALSE(decoder.feed("def"));
    EXPECT_FALSE(decoder.finish());
    EXPECT_TRUE(decoder.failed());
    EXPECT_EQ(decoder.error_offset(), 2u);
}

struct EncodeCase {
    const char* name;
    std::u32string text;
    // What each LF of the text becomes. The view refers to a string literal, which outlives the
    // table.
    std::string_view terminator;
    std::string bytes;
};

TEST(EncodeText, WritesUtf8WithTheGivenTerminator) {
    const std::vector<EncodeCase> cases = {
        {"empty", U"", "\r\n", ""},
        {"no break added at the end", U"a\nb", "\n", "a\nb"},
        {"final break kept", U"a\nb\n", "\n", "a\nb\n"},
        {"CR LF terminator", U"a\n\nb\n", "\r\n", "a\r\n\r\nb\r\n"},
        {"only LF is translated", U"a\rb\u2028c\u0085d", "\r\n",
         "a\rb\xE2\x80\xA8"
         "c\xC2\x85"
         "d"},
        {"no byte-order mark added", U"夜", "\n", "\xE5\xA4\x9C"},
        {"byte-order mark in the text kept", U"\uFEFFa", "\n",
         "\xEF\xBB\xBF"
         "a"},
        {"nul kept", U"a\0b"s, "\n", "a\0b"s},
        {"lone high surrogate replaced", U"a"s + char32_t{0xD800} + U"b", "\n",
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate replaced", std::u32string(1, char32_t{0xDFFF}), "\n", "\xEF\xBF\xBD"},
        {"beyond U+10FFFF replaced", std::u32string(1, char32_t{0x110000}), "\n", "\xEF\xBF\xBD"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode_text(c.text, c.terminator), c.bytes);
    }
}

// ASCII is encoded four code points at a time: an LF or a non-ASCII code point at any position
// of such a group must still get its own treatment.
TEST(EncodeText, SpecialCodePointsAtEveryPositionOfTheFastPath) {
    // Twelve code points are three groups of four, so the special one stands at each place of a
    // first, a middle and a last group.
    for (std::size_t at = 0; at < 12; ++at) {
        SCOPED_TRACE("position " + std::to_string(at));
        std::u32string text(12, U'x');
        std::string before(at, 'x');
        // `before` and `after` hold 11 characters together; the one between them is the code point
        // under test.
        std::string after(11 - at, 'x');
        text[at] = U'\n';
        EXPECT_EQ(encode_text(text, "\r\n"), before + "\r\n" + after);
        EXPECT_EQ(encode_text(text, "\n"), before + "\n" + after);
        text[at] = U'夜';
        EXPECT_EQ(encode_text(text, "\r\n"), before + "\xE5\xA4\x9C" + after);
        text[at] = char32_t{0xD800};
        EXPECT_EQ(encode_text(text, "\n"), before + "\xEF\xBF\xBD" + after);
    }
}

TEST(EncodeText, DefaultTerminatorIsThePlatforms) {
    // Compared with the constant and not with fixed bytes, so the test holds whichever terminator
    // the platform has.
    EXPECT_EQ(encode_text(U"a\nb"),
              "a" + std::string(quilmere::text::PLATFORM_LINE_TERMINATOR) + "b");
}

// Every well-formed text reads back as it was written, with either terminator.
TEST(EncodeText, RoundTripsThroughDecode) {
    // This works because the texts in the table hold no CR: one would be written unchanged and
    // read back as LF.
    for (const ValidCase& c : valid_cases()) {
        for (const std::string_view terminator : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(c.name) + (terminator.size() == 2 ? ", CR LF" : ", LF"));
            const auto back = decode_text(encode_text(c.text, terminator));
            ASSERT_TRUE(back.ok);
            EXPECT_EQ(show(back.text), show(c.text));
        }
    }
}

class TextFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quilmere-codec-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running without its directory.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // Binary mode keeps CR and LF as given. The stream is a temporary that closes at the end
        // of this statement, so the file is complete when its path is returned. An existing file
        // of that name is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(TextFile, ReadsAndDecodesTheWholeFile) {
    const auto result = read_text_file(write("a.txt", "\xEF\xBB\xBF[00:01:00]\xE5\xA4\x9C\r\nb\r"));
    EXPECT_EQ(result.error, ReadResult::Error::none);
    EXPECT_EQ(show(result.text), show(U"\uFEFF[00:01:00]夜\nb\n"));
}

TEST_F(TextFile, EmptyFileGivesEmptyText) {
    const auto result = read_text_file(write("empty.txt", ""));
    EXPECT_EQ(result.error, ReadResult::Error::none);
    EXPECT_TRUE(result.text.empty());
}

TEST_F(TextFile, FailuresToReadCarryTheSystemError) {
    // On Linux a directory can be opened for reading and it is the read that gives EISDIR, whereas
    // a missing file fails at the opening with ENOENT.
    const struct {
        const char* name;
        std::string path;
        int system_error;
    } cases[] = {
        {"missing file", (dir_ / "missing.txt").string(), ENOENT},
        {"directory", dir_.string(), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = read_text_file(c.path);
        EXPECT_EQ(result.error, ReadResult::Error::cannot_read);
        EXPECT_EQ(result.system_error, c.system_error);
        EXPECT_TRUE(result.text.empty());
    }
}

TEST_F(TextFile, InvalidUtf8GivesTheOffset) {
    // Shift-JIS for 夜空, as a legacy file would hold it.
    const auto result = read_text_file(write("sjis.txt", "[00:01:00]\x96\xE9\x8B\xF3"));
    EXPECT_EQ(result.error, ReadResult::Error::invalid_utf8);
    // The tag takes ten bytes, and the byte after it, 96, is a continuation byte that cannot start
    // a sequence.
    EXPECT_EQ(result.error_offset, 10u);
    EXPECT_TRUE(result.text.empty());
}

// Files are read in blocks of 1 MiB: sequences, CR LF pairs and faults beyond the first block
// must come out as in a small file.
TEST_F(TextFile, LargeFileAcrossReadBlocks) {
    const std::size_t block = 1024 * 1024;
    // The number of letters in front, and so the offset of the CR. At block - 1 the pair is split,
    // with CR last in one block and LF first in the next. At 2 * block - 2 the pair ends the
    // second block and the four-byte sequence opens the third.
    for (const std::size_t joint : {block - 1, block, block + 1, 2 * block - 2}) {
        SCOPED_TRACE("sequence at byte " + std::to_string(joint));
        std::string bytes(joint, 'a');
        bytes +=
            "\r\n\xF0\x9F\x8E\xB5\r"
            "b";
        std::u32string expected(joint, U'a');
        expected += U"\n\U0001F3B5\nb";
        const auto result = read_text_file(write("large.txt", bytes));
        ASSERT_EQ(result.error, ReadResult::Error::none);
        EXPECT_TRUE(result.text == expected);

        // Leaves a three-byte sequence open at the end of the file. Its lead byte is the last but
        // one, hence size() - 2.
        bytes += "\xE3\x81";
        const auto truncated = read_text_file(write("large.txt", bytes));
        EXPECT_EQ(truncated.error, ReadResult::Error::invalid_utf8);
        EXPECT_EQ(truncated.error_offset, bytes.size() - 2);
    }
}

// CR LF and each lone CR become one LF, on every mix of CR and LF.
TEST(FoldCarriageReturns, TurnsEveryCrLineEndIntoLf) {
    // In "\n\r" the CR comes after the LF and so counts by itself, which gives two breaks. The
    // last row shows that the bytes of longer sequences, which are 80 and above, are not taken for
    // a CR.
    const struct {
        std::string bytes;
        std::string folded;
    } cases[] = {{"", ""},
                 {"\r", "\n"},
                 {"\r\n", "\n"},
                 {"\n\r", "\n\n"},
                 {"a\r\r\nb", "a\n\nb"},
                 {"a\rb\r", "a\nb\n"},
                 {"\r\n\r\n\r", "\n\n\n"},
                 {"\xE6\xAD\x8C\r\n\xE8\xA9\x9E", "\xE6\xAD\x8C\n\xE8\xA9\x9E"}};
    for (const auto& c : cases) {
        // Folding works in place, so it gets a copy and the message can still show the input.
        std::string folded = c.bytes;
        quilmere::text::fold_carriage_returns(folded);
        EXPECT_EQ(hex(folded), hex(c.folded)) << hex(c.bytes);
    }
}

}  // namespace
