#include "text/lyrics/rewriting/tag_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lyric_generator.h"
#include "rewrite_checks.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::Refused;
using checks::rewrite_both;
using checks::Rewritten;

// The parameter type of each lambda selects the overload of convert_to_lrc, so one UTF-32 literal
// in a case serves both encodings.
Rewritten to_lrc_both(std::u32string_view input) {
    return rewrite_both(
        input, [](std::u16string_view text) { return convert_to_lrc(text); },
        [](std::string_view text) { return convert_to_lrc(text); });
}

// A refused text is reported through the refused list with an empty text, so callers check that
// list before they rely on the text.
Rewritten to_standard_both(std::u32string_view input) {
    return rewrite_both(
        input, [](std::u16string_view text) { return convert_to_standard(text); },
        [](std::string_view text) { return convert_to_standard(text); });
}

struct ConversionCase {
    const char* name;
    std::u32string input;
    // An empty output alone does not mean a refusal: a text of headers only also converts to
    // nothing, and the refused list tells the two apart.
    std::u32string output;  // empty when refused
    // The direction decides the meaning: ConvertToLrc compares it with dropped_prefixes,
    // ConvertToStandard with lost_digits, and each expects the other counter to be zero.
    std::size_t count = 0;  // dropped prefixes or lost digits
    // Line indexes start at zero and count lines of the input, headers and blank lines included.
    std::vector<Refused> refused = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConversionCase. Without it a failure would show the parameter as raw bytes instead of the case
// name.
void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

class ConvertToLrc : public ::testing::TestWithParam<ConversionCase> {};

// No case here may be refused or lose digits, since both forms can hold centiseconds.
TEST_P(ConvertToLrc, WritesLineAndWordTags) {
    const ConversionCase& c = GetParam();
    const Rewritten result = to_lrc_both(c.input);
    EXPECT_EQ(describe(result.text), describe(c.output));
    EXPECT_EQ(result.dropped_prefixes, c.count);
    EXPECT_EQ(result.lost_digits, 0U);
    EXPECT_TRUE(result.refused.empty());
}

// Seconds above 59 carry into the minutes: [00:75:00] becomes 01:15.00, and [99:99:99] is 99
// minutes plus 99 seconds, so 100:39.99. Digits of other scripts come out as ASCII. Text before a
// line's first tag does not stop that tag from being the line tag.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertToLrc,
    ::testing::Values(
        ConversionCase{"first_tag_then_word_tags",
                       U"[00:01:00]A[00:02:50]\n[00:03:00]B [00:03:50]C [00:04:00]",
                       U"[00:01.00]A<00:02.50>\n[00:03.00]B <00:03.50>C <00:04.00>"},
        ConversionCase{"prefixes_dropped_and_counted", U"[2|00:12:34]A[10|00:13:00]\n[1|00:14:00]",
                       U"[00:12.34]A<00:13.00>\n[00:14.00]", 3},
        // Tags side by side stay one line: only the first is a line tag.
        ConversionCase{"side_by_side", U"[00:01:00][00:05:00]Chorus",
                       U"[00:01.00]<00:05.00>Chorus"},
        ConversionCase{"text_before_the_first_tag", U"x[00:01:00]y", U"x[00:01.00]y"},
        ConversionCase{"plain_shape", U"[00:75:00]A[\uFF10\uFF11:\u0660\u0662:03]",
                       U"[01:15.00]A<01:02.03>"},
        ConversionCase{"latest_standard_time", U"[99:99:99]", U"[100:39.99]"},
        // Blank lines, breaks, white space and what is no tag of the standard form stay.
        ConversionCase{"everything_else_stays",
                       U"\uFEFF[ti:Song]\r\n\r\n  \u3000\r\n[1:02:03] <00:01.5>\u2028"
                       U"[00:01:00]A  \n",
                       U"\uFEFF[ti:Song]\r\n\r\n  \u3000\r\n[1:02:03] <00:01.5>\u2028"
                       U"[00:01.00]A  \n"},
        ConversionCase{"empty", U"", U""}));

class ConvertToStandard : public ::testing::TestWithParam<ConversionCase> {};

// The refused list is compared whole, so a missing, extra or reordered entry fails the case.
TEST_P(ConvertToStandard, WritesStandardTagsOrRefuses) {
    const ConversionCase& c = GetParam();
    const Rewritten result = to_standard_both(c.input);
    EXPECT_EQ(describe(result.text), describe(c.output));
    EXPECT_EQ(result.lost_digits, c.count);
    EXPECT_EQ(result.dropped_prefixes, 0U);
    EXPECT_EQ(result.refused, c.refused);
}

const std::vector<Refused> DONE;

// Milliseconds are cut, not rounded: 12.999 gives 12:99. A tag counts as lost only when the cut
// digit is not zero, so 12.340 adds nothing while 12.345, 12.999 and 13.001 give 3. The limit
// applies after seconds carry over: 99:60.00 is 100 minutes and is refused, 99:59.999 still fits.
// Two square tags side by side make a repeat line, but a square tag followed by an angle tag does
// not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertToStandard,
    ::testing::Values(
        ConversionCase{"line_and_word_tags", U"[00:10.00]<00:10.00>Hello <00:10.80>world<00:12.20>",
                       U"[00:10:00][00:10:00]Hello [00:10:80]world[00:12:20]"},
        // Each tag shape, and milliseconds cut to centiseconds.
        ConversionCase{"fraction_lengths", U"[0:12.3]A<00:12>B[00:12.340]C[00:12:34]",
                       U"[00:12:30]A[00:12:00]B[00:12:34]C[00:12:34]"},
        ConversionCase{"digits_lost", U"[00:12.345]A<00:12.999>\n[00:13.001]",
                       U"[00:12:34]A[00:12:99]\n[00:13:00]", 3},
        ConversionCase{"plain_shape", U"[0:75.5]A<\uFF10\uFF11:\uFF10\uFF12>",
                       U"[01:15:50]A[01:02:00]"},
        ConversionCase{"latest_time", U"[99:59.999]A", U"[99:59:99]A", 1},
        ConversionCase{
            "hundred_minutes", U"A\n[00:01.00]B<100:00.00>", U"", 0, {{1, Refusal::too_late}}},
        ConversionCase{
            "hundred_minutes_by_seconds", U"[99:60.00]A", U"", 0, {{0, Refusal::too_late}}},
        // Header lines go, with the blank line after those at the start.
        ConversionCase{
            "leading_headers",
            U"[ti:Morning Song]\n[ar:Someone]\n[offset:+200]\n\n[00:10.00]A\n\n[00:14.50]B",
            U"[00:10:00]A\n\n[00:14:50]B"},
        ConversionCase{"leading_headers_without_blank", U"[ti:Song]\r\n[00:10.00]A\r\n",
                       U"[00:10:00]A\r\n"},
        ConversionCase{"only_one_blank_line_goes", U"[ti:Song]\n\n\n[00:10.00]A", U"\n[00:10:00]A"},
        ConversionCase{"header_in_the_middle", U"[00:10.00]A\n[#:note]\n[00:11.00]B",
                       U"[00:10:00]A\n[00:11:00]B"},
        ConversionCase{"blank_after_a_later_header_stays", U"[00:10.00]A\n[ti:x]\n\n[00:11.00]B",
                       U"[00:10:00]A\n\n[00:11:00]B"},
        ConversionCase{"header_last", U"[00:10.00]A\n[ar:Someone]", U"[00:10:00]A"},
        ConversionCase{"headers_only", U"[ti:Song]\n[ar:Someone]\n", U""},
        ConversionCase{"mark_stays", U"\uFEFF[ti:Song]\n\n[00:10.00]A", U"\uFEFF[00:10:00]A"},
        // Empty timed lines and lines without tags stay lines.
        ConversionCase{"empty_timed_line", U"[00:19.00]D\n[00:23.50]\n\nE",
                       U"[00:19:00]D\n[00:23:50]\n\nE"},
        ConversionCase{"repeat_line",
                       U"[ti:Song]\n\n[00:19.00]D\n[00:27.00][01:30.00]Chorus",
                       U"",
                       0,
                       {{3, Refusal::repeat_line}}},
        ConversionCase{
            "every_line_named",
            U"[00:01.00][00:02.00]\n[100:00]\n [00:03][00:04]",
            U"",
            0,
            {{0, Refusal::repeat_line}, {1, Refusal::too_late}, {2, Refusal::repeat_line}}}));

// The worked example of the LRC form as quilmere-format --tags lrc --expand-repeats formats it
// with 00:02:10 and 2, taken to the standard form.
TEST(ConvertToStandard, FormattedExample) {
    // The closing [00:18.40] is a square tag too, but text stands between it and the line tag, so
    // the line is no repeat.
    const Rewritten result = to_standard_both(
        U"[ti:Morning Song]\n[ar:Someone]\n[offset:+200]\n\n"
        U"[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n\n"
        U"[00:14.50]Second line, start only\n[00:16.00]Third line[00:18.40]\n\n"
        U"[00:19.00]Fourth line\n[00:23.50]\n\n[00:27.00]Chorus sung twice\n\n"
        U"[00:31.00]Last line\n\n[01:30.00]Chorus sung twice");
    EXPECT_EQ(describe(result.text),
              describe(U"[00:10:00][00:10:00]Hello [00:10:80]bright [00:11:50]world[00:12:20]\n\n"
                       U"[00:14:50]Second line, start only\n[00:16:00]Third line[00:18:40]\n\n"
                       U"[00:19:00]Fourth line\n[00:23:50]\n\n[00:27:00]Chorus sung twice\n\n"
                       U"[00:31:00]Last line\n\n[01:30:00]Chorus sung twice"));
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(result.lost_digits, 0U);
    // The offset is only reported: 00:10.00 is written as 00:10:00, not shifted by 200.
    EXPECT_EQ(result.dropped_offset, 200);
}

// The times of a converted text do not have the offset of a header that went: it is given, so
// that the user can apply it.
TEST(ConvertToStandard, GivesTheOffsetOfAHeaderThatGoes) {
    // The header name matches in any case, spaces around the number are allowed, and a header on
    // the last line counts too.
    EXPECT_EQ(to_standard_both(U"[ti:Song]\n\n[00:01.00]A\n[Offset: -150 ]").dropped_offset, -150);
    // The first of several offsets wins.
    EXPECT_EQ(to_standard_both(U"[offset:1]\n[offset:2]\n[00:01.00]A").dropped_offset, 1);
    EXPECT_EQ(to_standard_both(U"[offset:x]\n[00:01.00]A").dropped_offset, std::nullopt);
    EXPECT_EQ(to_standard_both(U"[ti:Song]\n[00:01.00]A").dropped_offset, std::nullopt);
    // A refused text reports no offset, although its header holds a valid one.
    const Rewritten refused = to_standard_both(U"[offset:1]\n[00:01.00][00:02.00]A");
    EXPECT_FALSE(refused.refused.empty());
    EXPECT_EQ(refused.dropped_offset, std::nullopt);
}

// A standard text in plain shape without prefixes goes to LRC and comes back byte for byte.
TEST(ConvertBothWays, PlainStandardTextComesBack) {
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    testdata::LyricGenerator generator(1816);
    for (int round = 0; round < 2000; ++round) {
        const std::u32string text = generator.plain_text();
        const Rewritten lrc = to_lrc_both(text);
        // A dropped prefix could not be restored on the way back, so the comparison below needs
        // texts without any.
        ASSERT_EQ(lrc.dropped_prefixes, 0U) << describe(text);
        const Rewritten back = to_standard_both(lrc.text);
        // Checked before the text, because a refusal would leave it empty. Neighbouring tags pass,
        // since [00:01:00][00:05:00] becomes [00:01.00]<00:05.00> in LRC, which is no repeat line.
        ASSERT_TRUE(back.refused.empty()) << describe(lrc.text);
        ASSERT_EQ(back.lost_digits, 0U) << describe(lrc.text);
        ASSERT_EQ(describe(back.text), describe(text)) << "through " << describe(lrc.text);
    }
}

}  // namespace
}  // namespace quilmere::text
