#include "text/lyrics/formatting/stanza_formatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::drop_blank_lines;
using checks::format_stanzas;
using checks::join_lines;

// In hundredths of a second, the last field of a tag: from [00:00:00] to [00:02:10] is 2 * 100 +
// 10 = 210, just enough to break.
constexpr Centiseconds DEFAULT_THRESHOLD = 210;

// The largest value of the type: far beyond any pause two tags can make, in either direction.
constexpr std::int64_t HUGE_VALUE = std::numeric_limits<std::int64_t>::max();

// One row for GroupsTheLines. Lines are written without their breaks, so a row shows grouping
// alone; the kinds of line break have their own table, BreakCase.
struct FormatCase {
    const char* name;
    std::vector<std::u32string> input;  // joined with LF
    // A pause of this length or longer starts a new group; it may be negative, since tags can run
    // backwards.
    Centiseconds threshold;
    // Lines in a full group. Zero and negative values act as one.
    LineCount line_count;
    // An empty string is the blank line between two groups. None follows the last group.
    std::vector<std::u32string> output;
};

// GoogleTest finds this through the namespace of FormatCase, so it must stay beside the type. A
// failing row is then shown by its name.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class FormatStanzas : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatStanzas, GroupsTheLines) {
    const FormatCase& c = GetParam();
    const std::u32string input = join_lines(c.input);
    const std::u32string output = format_stanzas(input, c.threshold, c.line_count);
    // Both sides pass through describe, so a failure shows its form of the texts.
    EXPECT_EQ(describe(output), describe(join_lines(c.output)));
    // Formatting the output again changes nothing.
    EXPECT_EQ(describe(format_stanzas(output, c.threshold, c.line_count)), describe(output));
}

// The example of the manual: the default threshold and groups of two.
INSTANTIATE_TEST_SUITE_P(WorkedExample, FormatStanzas,
                         ::testing::Values(FormatCase{
                             "worked_example",
                             {U"[00:01:00]A[00:02:50]", U"[00:03:00]B[00:04:00]", U"   ",
                              U"[00:06:10]C[00:07:00]", U"[00:07:20]D  ", U"E"},
                             DEFAULT_THRESHOLD,
                             2,
                             {U"[00:01:00]A[00:02:50]", U"[00:03:00]B[00:04:00]", U"",
                              U"[00:06:10]C[00:07:00]", U"[00:07:20]D", U"", U"E"}}));

// No line here carries a tag, so the count alone decides. Five lines by two give 1 2, 3 4 and 5,
// the last group being short. Blank input lines are dropped before counting: with an interval of
// three, 1, 2 and 3 stay together although blanks stood between them.
INSTANTIATE_TEST_SUITE_P(
    Counting, FormatStanzas,
    ::testing::Values(
        FormatCase{"empty", {}, DEFAULT_THRESHOLD, 2, {}},
        FormatCase{"only_blank_lines", {U" ", U"", U"\u3000\t", U""}, DEFAULT_THRESHOLD, 2, {}},
        FormatCase{"single_line_trimmed", {U"  a \u3000"}, DEFAULT_THRESHOLD, 2, {U"  a"}},
        FormatCase{"six_lines_by_three",
                   {U"1", U"2", U"3", U"4", U"5", U"6"},
                   DEFAULT_THRESHOLD,
                   3,
                   {U"1", U"2", U"3", U"", U"4", U"5", U"6"}},
        FormatCase{"five_lines_by_two",
                   {U"1", U"2", U"3", U"4", U"5"},
                   DEFAULT_THRESHOLD,
                   2,
                   {U"1", U"2", U"", U"3", U"4", U"", U"5"}},
        FormatCase{"blank_input_lines_do_not_count",
                   {U"1", U"", U"2", U" ", U"3", U"\u3000", U"4"},
                   DEFAULT_THRESHOLD,
                   3,
                   {U"1", U"2", U"3", U"", U"4"}},
        FormatCase{
            "interval_one", {U"a", U"b", U"c"}, DEFAULT_THRESHOLD, 1, {U"a", U"", U"b", U"", U"c"}},
        FormatCase{"interval_zero", {U"a", U"b"}, DEFAULT_THRESHOLD, 0, {U"a", U"", U"b"}},
        FormatCase{"interval_negative", {U"a", U"b"}, DEFAULT_THRESHOLD, -7, {U"a", U"", U"b"}},
        FormatCase{"interval_hugely_negative",
                   {U"a", U"b"},
                   DEFAULT_THRESHOLD,
                   -HUGE_VALUE,
                   {U"a", U"", U"b"}},
        FormatCase{
            "interval_huge", {U"a", U"b", U"c"}, DEFAULT_THRESHOLD, HUGE_VALUE, {U"a", U"b", U"c"}},
        FormatCase{"zero_width_space_and_bom_lines_are_kept",
                   {U"\u200B", U"\uFEFF", U"a"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"\u200B", U"\uFEFF", U"a"}}));

// A pause runs from the last tag of one kept line to the first tag of the next. In
// pause_from_last_tag_to_first_tag that is 600 - 500 = 100, below 210, so the lines stay together
// although their first tags are 600 apart. In pause_restarts_the_count, B begins a group after a
// pause of 1000, C fills it, and D is split off by the count, its pause being only 50. The other
// rows use an interval of four, which their few lines never exceed, so only a pause can break
// there.
INSTANTIATE_TEST_SUITE_P(
    Pauses, FormatStanzas,
    ::testing::Values(
        FormatCase{"pause_restarts_the_count",
                   {U"[00:00:00]A", U"[00:10:00]B", U"[00:10:50]C", U"[00:11:00]D"},
                   DEFAULT_THRESHOLD,
                   2,
                   {U"[00:00:00]A", U"", U"[00:10:00]B", U"[00:10:50]C", U"", U"[00:11:00]D"}},
        FormatCase{"pause_equal_to_threshold_breaks",
                   {U"[00:00:00]A", U"[00:02:10]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[00:00:00]A", U"", U"[00:02:10]B"}},
        FormatCase{"pause_one_below_threshold_does_not",
                   {U"[00:00:00]A", U"[00:02:09]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[00:00:00]A", U"[00:02:09]B"}},
        FormatCase{"pause_from_last_tag_to_first_tag",
                   {U"[00:00:00]A[00:05:00]", U"[00:06:00]B[00:20:00]"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[00:00:00]A[00:05:00]", U"[00:06:00]B[00:20:00]"}},
        FormatCase{"line_without_tag_stops_the_pause_check",
                   {U"[00:00:00]A", U"B", U"[00:30:00]C"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[00:00:00]A", U"B", U"[00:30:00]C"}},
        FormatCase{"blank_lines_between_do_not_hide_a_pause",
                   {U"[00:00:00]A", U"", U"  ", U"[00:30:00]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[00:00:00]A", U"", U"[00:30:00]B"}},
        FormatCase{"tag_in_trailing_text_counts",
                   {U"A[00:00:00] ", U"[00:05:00]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"A[00:00:00]", U"", U"[00:05:00]B"}},
        FormatCase{"prefixed_and_full_width_tags",
                   {U"[1|00:00:00]A", U"[\uFF10\uFF10:\uFF10\uFF15:\uFF10\uFF10]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[1|00:00:00]A", U"", U"[\uFF10\uFF10:\uFF10\uFF15:\uFF10\uFF10]B"}},
        FormatCase{"negative_pause_never_breaks_by_default",
                   {U"[01:00:00]A", U"[00:00:00]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[01:00:00]A", U"[00:00:00]B"}},
        FormatCase{"negative_pause_at_negative_threshold",
                   {U"[00:01:00]A", U"[00:00:50]B"},
                   -50,
                   4,
                   {U"[00:01:00]A", U"", U"[00:00:50]B"}},
        FormatCase{"negative_pause_below_negative_threshold",
                   {U"[00:01:00]A", U"[00:00:50]B"},
                   -49,
                   4,
                   {U"[00:01:00]A", U"[00:00:50]B"}},
        FormatCase{"zero_threshold_breaks_between_equal_times",
                   {U"[00:01:00]A", U"[00:01:00]B"},
                   0,
                   4,
                   {U"[00:01:00]A", U"", U"[00:01:00]B"}},
        FormatCase{"hugely_negative_threshold_breaks_between_any_tags",
                   {U"[99:99:99]A", U"[00:00:00]B", U"C"},
                   -HUGE_VALUE,
                   4,
                   {U"[99:99:99]A", U"", U"[00:00:00]B", U"C"}},
        FormatCase{"huge_threshold_never_breaks",
                   {U"[00:00:00]A", U"[99:99:99]B"},
                   HUGE_VALUE,
                   4,
                   {U"[00:00:00]A", U"[99:99:99]B"}},
        FormatCase{"malformed_tags_carry_no_time",
                   {U"[00:00:00]A", U"[0:30:00]B"},
                   DEFAULT_THRESHOLD,
                   4,
                   {U"[00:00:00]A", U"[0:30:00]B"}}));

// One row for OutputUsesLfAlone. The input is a single raw text, because joining a list with LF
// would hide the breaks under test.
struct BreakCase {
    const char* name;
    std::u32string input;
    std::u32string formatted;  // interval 2, default threshold
    // Unlike the formatted text, this keeps white space at the end of a kept line: "a " stays "a
    // ".
    std::u32string dropped;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

// Sends one input through both functions. Neither result ends in a line break, even where the
// input does.
TEST_P(LineBreaks, OutputUsesLfAlone) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(describe(format_stanzas(c.input, DEFAULT_THRESHOLD, 2)), describe(c.formatted));
    EXPECT_EQ(describe(drop_blank_lines(c.input)), describe(c.dropped));
}

// Some literals are cut in two after a hex escape, because the escape takes in every hex digit
// that follows: "\x1C" and "b" written together would be one escape, not two characters. Keep the
// cuts when editing.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    ::testing::Values(BreakCase{"crlf", U"a \r\nb\r\n\r\nc\r\n", U"a\nb\n\nc", U"a \nb\nc"},
                      BreakCase{"lone_cr", U"a\rb\r\rc", U"a\nb\n\nc", U"a\nb\nc"},
                      BreakCase{"unicode_separators", U"a\u2028b\u2029c\u0085d", U"a\nb\n\nc\nd",
                                U"a\nb\nc\nd"},
                      BreakCase{"control_separators",
                                U"a\x1C"
                                U"b\x1D"
                                U"\x1E"
                                U"c\vd\f",
                                U"a\nb\n\nc\nd", U"a\nb\nc\nd"},
                      // U+001F is white space but no break: it is trimmed, not cut at.
                      BreakCase{"unit_separator",
                                U"a\x1F\nb\x1F"
                                U"c",
                                U"a\nb\x1F"
                                U"c",
                                U"a\x1F\nb\x1F"
                                U"c"},
                      BreakCase{"ideographic_space_line", U"a\n\u3000\u3000\nb", U"a\nb", U"a\nb"},
                      BreakCase{"leading_white_space_stays", U"\u3000a\u3000\n\tb", U"\u3000a\n\tb",
                                U"\u3000a\u3000\n\tb"},
                      BreakCase{"single_line", U"  x  ", U"  x", U"  x  "},
                      BreakCase{"only_breaks", U"\r\n\n\r\u2028", U"", U""}));

// Pins down the order of the calls: a line, a separator, a line, and so on, with both line feeds
// of a blank line in one piece.
TEST(FormatStanzasUtf16, PiecesAreTheOutputAndLinesAreViewsOfTheInput) {
    // The pause before B is 900, so a group starts there; B and C fill it, and D and E form the
    // next. The CR LF after B comes out as a plain LF.
    const std::u16string input = u"[00:00:00]A \n\n[00:09:00]B\r\nC\nD\u3000\nE";
    // Holds views, not copies, and they are read after the call has returned, so the input must
    // outlive them.
    std::vector<std::u16string_view> pieces;
    text::format_stanzas(input, DEFAULT_THRESHOLD, 2,
                         [&pieces](std::u16string_view piece) { pieces.push_back(piece); });
    const std::vector<std::u16string> expected = {
        u"[00:00:00]A", u"\n\n", u"[00:09:00]B", u"\n", u"C", u"\n\n", u"D", u"\n", u"E"};
    // Must stop the test on a mismatch, since the loop below indexes expected by the size of
    // pieces.
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i], expected[i]) << i;
        // Even positions hold lines and odd ones separators, which need not point into the input.
        if (i % 2 == 0) {
            EXPECT_GE(pieces[i].data(), input.data()) << i;
            EXPECT_LE(pieces[i].data() + pieces[i].size(), input.data() + input.size()) << i;
        }
    }
}

TEST(DropBlankLinesUtf16, PiecesAreTheOutput) {
    // The empty first line, the ideographic space and the gap between the two U+2028 are all
    // blank. The spaces around "a" and after "c" survive, because nothing is trimmed here.
    const std::u16string input = u"\n a \n\u3000\r\nb\u2028\u2028c \n";
    std::u16string joined;
    text::drop_blank_lines(input, [&joined](std::u16string_view piece) { joined += piece; });
    EXPECT_EQ(joined, u" a \nb\nc ");
}

TEST(DropBlankLinesUtf8, PiecesAreTheOutputAndLinesAreViewsOfTheInput) {
    // The bytes after "b" are U+2028 twice, and those after "c" are U+0085, a break, then U+00A0.
    // That last line is white space alone, so it is dropped and the output ends at "c".
    const std::string input =
        "\n a \n\xE3\x80\x80\r\nb\xE2\x80\xA8\xE2\x80\xA8"
        "c\xC2\x85\xC2\xA0";
    std::string joined;
    text::drop_blank_lines_utf8(input, [&](std::string_view piece) {
        // A separator is let through by its value; whatever else arrives must be a line lying
        // within the input's bytes.
        if (piece != "\n") {
            EXPECT_GE(piece.data(), input.data());
            EXPECT_LE(piece.data() + piece.size(), input.data() + input.size());
        }
        joined += piece;
    });
    EXPECT_EQ(joined, " a \nb\nc");
}

}  // namespace
}  // namespace quilmere::text
