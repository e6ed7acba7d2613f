#include "text/lyrics/lines/line_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::code_point_name;
using checks::describe;

// The white space and the line breaks exactly as the program defines them.
const std::vector<char32_t> WHITE_SPACE = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020,
    0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
    0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};
// Each of these is in the white-space list as well. Tab and U+001F are only in that one: they can
// be trimmed from a line's end but do not cut a line.
const std::vector<char32_t> LINE_BREAKS = {
    0x000A, 0x000B, 0x000C, 0x000D, 0x001C, 0x001D, 0x001E, 0x0085, 0x2028, 0x2029,
};

bool listed(const std::vector<char32_t>& set, char32_t c) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

// The size check notices an entry added or dropped by accident, a duplicate included, which the
// lookup alone would not show.
TEST(CharacterSets, WhiteSpaceIsExactlyTheListedSet) {
    ASSERT_EQ(WHITE_SPACE.size(), 29u);
    // The assertion ends the test at the first mismatch, so a wrong rule does not print a failure
    // for each of the million or so values.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(is_white_space(c), listed(WHITE_SPACE, c)) << code_point_name(c);
    }
}

TEST(CharacterSets, LineBreaksAreExactlyTheListedSet) {
    ASSERT_EQ(LINE_BREAKS.size(), 10u);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(is_line_break(c), listed(LINE_BREAKS, c)) << code_point_name(c);
    }
}

TEST(CharacterSets, LookalikesAndOutOfRangeValuesAreOrdinary) {
    // Zero-width space, byte-order mark, word joiner, Mongolian vowel separator, U+0084/U+0086
    // next to NEL, values past the last code point.
    for (const char32_t c : {U'\u200B', U'\uFEFF', U'\u2060', U'\u180E', U'\u0084', U'\u0086',
                             char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        // The last two values lie beyond the loops above, which stop at U+10FFFF.
        EXPECT_FALSE(is_white_space(c)) << code_point_name(c);
        EXPECT_FALSE(is_line_break(c)) << code_point_name(c);
    }
}

struct SplitCase {
    std::u32string text;
    std::vector<std::u32string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << describe(c.text);
}

class SplitLines : public ::testing::TestWithParam<SplitCase> {};

// A break ends a line and does not open another: "a\n" gives one line, "a\n\nb" gives three, and
// an empty text gives none.
TEST_P(SplitLines, CutsAtEveryBreak) {
    const SplitCase& c = GetParam();
    const std::vector<std::u32string_view> views = split_lines(c.text);
    // Must stop the test on a mismatch, because the loop indexes the expected lines by the
    // position of the view.
    ASSERT_EQ(views.size(), c.lines.size()) << describe(c.text);
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i], c.lines[i]) << describe(c.text) << " line " << i;
        // The lines are views into the text, not copies.
        EXPECT_GE(views[i].data(), c.text.data());
        EXPECT_LE(views[i].data() + views[i].size(), c.text.data() + c.text.size());
    }
}

// The control-code literals are written in pieces because a hex escape takes in every hex digit
// after it: "\x1Cb" would be a single character.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLines,
    ::testing::Values(SplitCase{U"", {}}, SplitCase{U"a", {U"a"}}, SplitCase{U"a\nb", {U"a", U"b"}},
                      SplitCase{U"a\n", {U"a"}}, SplitCase{U"a\n\nb", {U"a", U"", U"b"}},
                      SplitCase{U"\n", {U""}}, SplitCase{U"\n\n", {U"", U""}},
                      SplitCase{U"a\r\nb", {U"a", U"b"}}, SplitCase{U"a\r\n", {U"a"}},
                      SplitCase{U"a\rb", {U"a", U"b"}}, SplitCase{U"\r", {U""}},
                      SplitCase{U"\r\n", {U""}},
                      // CR CR LF is two breaks; LF CR is two breaks.
                      SplitCase{U"a\r\r\nb", {U"a", U"", U"b"}},
                      SplitCase{U"a\n\rb", {U"a", U"", U"b"}},
                      SplitCase{U"a\u2028b\u2029c", {U"a", U"b", U"c"}},
                      SplitCase{U"a\u0085b\vc\fd", {U"a", U"b", U"c", U"d"}},
                      SplitCase{U"a\x1C"
                                U"b\x1D"
                                U"c\x1E"
                                U"d\x1F"
                                U"e",
                                {U"a", U"b", U"c",
                                 U"d\x1F"
                                 U"e"}},
                      // Characters that look like breaks but are not.
                      SplitCase{U"a\u200Bb\tc\u3000d", {U"a\u200Bb\tc\u3000d"}},
                      SplitCase{U" \n\t", {U" ", U"\t"}}));

struct LineCase {
    std::u32string line;
    bool blank;
    std::u32string trimmed;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << describe(c.line);
}

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, BlankAndTrimRightAgree) {
    const LineCase& c = GetParam();
    EXPECT_EQ(is_blank(c.line), c.blank) << describe(c.line);
    const std::u32string_view trimmed = trim_right(c.line);
    EXPECT_EQ(trimmed, c.trimmed) << describe(c.line);
    // Only the end may move, so even a line trimmed to nothing yields an empty view at the line's
    // own start.
    EXPECT_EQ(trimmed.data(), c.line.data());
    EXPECT_EQ(trimmed.empty(), c.blank);
}

// Leading white space stays, as in "  a  " giving "  a". A zero-width space is not white space, so
// it makes a line non-blank and stops the trimming.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineEnds,
    ::testing::Values(LineCase{U"", true, U""}, LineCase{U"   ", true, U""},
                      LineCase{U"\u3000\u3000", true, U""}, LineCase{U"\t\u3000\t", true, U""},
                      LineCase{U"\u00A0\u1680\u2000\u200A\u202F\u205F\x1F", true, U""},
                      LineCase{U"\uFEFF", false, U"\uFEFF"}, LineCase{U"\u200B", false, U"\u200B"},
                      LineCase{U" \u200B ", false, U" \u200B"}, LineCase{U"  a  ", false, U"  a"},
                      LineCase{U"\u3000歌\u3000", false, U"\u3000歌"},
                      LineCase{U"a\t \u00A0\u2009", false, U"a"},
                      LineCase{U"[00:00:01]x ", false, U"[00:00:01]x"},
                      LineCase{U"a b", false, U"a b"}, LineCase{U"😀 ", false, U"😀"}));

}  // namespace
}  // namespace quilmere::text
