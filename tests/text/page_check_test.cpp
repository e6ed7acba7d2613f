// The page check: each finding at its edge, one unit under the minimum or the line before and
// at it, what is left unchecked, and the figures as they are shown.

#include "text/lyrics/pages/page_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace quilmere::text {

// Kept outside the unnamed namespace below, because googletest finds it by argument-dependent
// lookup, which searches the namespace of the argument's type and ignores what an unnamed
// namespace makes visible in it.
void PrintTo(const PageFinding& finding, std::ostream* out) {
    // The last branch takes whatever is neither of the first two, so a new kind needs a branch of
    // its own to print correctly.
    const char* kind = finding.kind == FindingKind::short_page ? "short page"
                       : finding.kind == FindingKind::overlap  ? "overlap"
                                                               : "out of order";
    *out << "{line " << finding.line << " at " << finding.start << ", " << kind << " "
         << finding.figure << "}";
}

namespace {

// A page of exactly 2000 ms passes; 1999 ms is a finding.
constexpr Milliseconds MIN_PAGE = 2000;
constexpr FindingKind SHORT = FindingKind::short_page;
constexpr FindingKind ORDER = FindingKind::tags_out_of_order;
constexpr FindingKind OVERLAP = FindingKind::overlap;

// A finding without its offset, which differs between UTF-8 and UTF-16 and is filled in by
// expected_in for the text at hand.
struct Expected {
    // Counted from 0 over all the lines of the text, blank ones included.
    std::size_t line;
    FindingKind kind;
    // For a short page the time it stays on screen, for an overlap how far the line starts too
    // early, and 0 for tags out of order.
    Milliseconds figure;
};

struct CheckCase {
    const char* name;
    TagForm form;
    std::vector<std::string> lines;  // joined with LF
    // The comparison is by position, so these are listed by line and, within a line, as short
    // page, tags out of order, overlap.
    std::vector<Expected> findings;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// The findings of a case, with the offset of each line in `text` of either encoding.
template <class Text>
std::vector<PageFinding> expected_in(const Text& text, const std::vector<Expected>& findings) {
    // Entry n is the offset of line n: the first line starts at 0 and every other one just after a
    // line break. For "歌[00:01:00]声[00:02:00]" the second line starts at 27 in UTF-8 (3 + 10 + 3 +
    // 10 + 1) and at 23 in UTF-16.
    std::vector<std::size_t> starts = {0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            starts.push_back(i + 1);
        }
    }
    std::vector<PageFinding> result;
    for (const Expected& e : findings) {
        // The index is not checked, so a case must name a line that its text has.
        result.push_back({e.line, starts[e.line], e.kind, e.figure});
    }
    return result;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The first line is known by its address and not by its content; otherwise a later line
        // with the same text, such as a second empty one, would lose its line break.
        text += (&line == &lines.front() ? "" : "\n") + line;
    }
    return text;
}

// UTF-16 from UTF-8 text of the Basic Multilingual Plane.
std::u16string utf16(const std::string& utf8) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the character: below 0x80 it is one byte, below 0xE0
        // two, and anything else is taken as three, which is why the input must stay within that
        // plane.
        if (lead < 0x80) {
            units += static_cast<char16_t>(lead);
            i += 1;
        } else if (lead < 0xE0) {
            units += static_cast<char16_t>(((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
            i += 2;
        } else {
            // For 歌, the bytes E6 AD 8C give 0x6000, 0x0B40 and 0x0C, together 0x6B4C.
            units += static_cast<char16_t>(((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) |
                                           (utf8[i + 2] & 0x3F));
            i += 3;
        }
    }
    return units;
}

class CheckPages : public ::testing::TestWithParam<CheckCase> {};

// Line, kind and figure must be the same in both encodings; only the offsets are worked out anew
// for the UTF-16 text.
TEST_P(CheckPages, FindsWhatAScreenShowsBadly) {
    const CheckCase& c = GetParam();
    const std::string text = joined(c.lines);
    EXPECT_EQ(check_pages(std::string_view{text}, c.form, MIN_PAGE), expected_in(text, c.findings));
    const std::u16string units = utf16(text);
    EXPECT_EQ(check_pages(std::u16string_view{units}, c.form, MIN_PAGE),
              expected_in(units, c.findings));
}

constexpr TagForm STANDARD = TagForm::standard;
constexpr TagForm LRC = TagForm::lrc;

// A page lasts from its first tag to the first tag of the next page, so 1.00 to 2.99 is 1990 ms
// and the end stamp at 1.50 plays no part. A page with no tag has no start, which leaves both it
// and the page before it without a length, and the last page has no successor. Lines holding only
// a space or the ideographic space (E3 80 80) count as blank.
INSTANTIATE_TEST_SUITE_P(
    ShortPages, CheckPages,
    ::testing::Values(
        CheckCase{"standard_a_centisecond_under",
                  STANDARD,
                  {"[00:01:00]a[00:01:50]", "", "[00:02:99]b", "", "[00:09:00]c"},
                  {{0, SHORT, 1990}}},
        CheckCase{"standard_at_the_minimum",
                  STANDARD,
                  {"[00:01:00]a[00:01:50]", "", "[00:03:00]b", "", "[00:09:00]c"},
                  {}},
        CheckCase{"lrc_a_millisecond_under",
                  LRC,
                  {"[00:01.000]a", "", "[00:02.999]b", "", "[00:09.00]c"},
                  {{0, SHORT, 1999}}},
        CheckCase{
            "lrc_at_the_minimum", LRC, {"[00:01.000]a", "", "[00:03.000]b", "", "[00:09.00]c"}, {}},
        // From the page's first tag, wherever it stands, marked on the page's first line.
        CheckCase{"first_tag_of_the_page_on_its_first_line",
                  STANDARD,
                  {"no tag", "[00:01:00]a", "[00:02:00]b", "", "[00:02:50]c"},
                  {{0, SHORT, 1500}}},
        CheckCase{"the_last_page_is_not_checked",
                  STANDARD,
                  {"[00:01:00]a", "", "[00:01:10]b"},
                  {{0, SHORT, 100}}},
        CheckCase{"a_page_without_a_tag_and_the_page_before_it_are_not_checked",
                  LRC,
                  {"[00:01.00]a", "", "no tag", "", "[00:01.50]c", "", "[00:02.00]d"},
                  {{4, SHORT, 500}}},
        CheckCase{"header_lines_make_a_page_without_a_tag",
                  LRC,
                  {"[ti:Song]", "", "[00:01.00]a", "", "[00:09.00]b"},
                  {}},
        // Several blank lines still part two pages only once.
        CheckCase{"blank_lines_by_hand",
                  STANDARD,
                  {"[00:01:00]a", " ", "\xE3\x80\x80", "[00:02:00]b", "", "[00:09:00]c"},
                  {{0, SHORT, 1000}}}));

// Each tag is compared with the one before it on the same line, and an equal time is in order. The
// leading tags of a repeat line may stand in any order, and the first word tag is not measured
// against them: 00:27.50 after 01:30.00 passes. Word tags after that are compared with each other,
// so 27.40 after 27.50 is found.
INSTANTIATE_TEST_SUITE_P(
    TagsOutOfOrder, CheckPages,
    ::testing::Values(
        CheckCase{
            "standard_a_centisecond_earlier", STANDARD, {"[00:02:00]a[00:01:99]"}, {{0, ORDER, 0}}},
        CheckCase{"standard_the_same_time", STANDARD, {"[00:02:00]a[00:02:00]b[2|00:02:01]"}, {}},
        CheckCase{"lrc_word_tag_a_millisecond_earlier",
                  LRC,
                  {"[00:10.000]<00:10.000>a <00:09.999>b"},
                  {{0, ORDER, 0}}},
        CheckCase{"lrc_word_tags_in_order", LRC, {"[00:10.00]<00:10.00>a <00:10.00>b"}, {}},
        CheckCase{
            "repeat_line_leading_tags_left_out", LRC, {"[01:30.00][00:27.00]Chorus<00:27.50>"}, {}},
        CheckCase{"repeat_line_word_tags_after_them_checked",
                  LRC,
                  {" [00:27.00][01:30.00]Cho<00:27.50>rus<00:27.40>"},
                  {{0, ORDER, 0}}}));

// A line overlaps when it starts before the end of the last tagged line: 3.00 against 2.99 gives
// 10 ms, and an equal time gives none. Where no end is known the start serves, so [00:02.00] after
// b at 2.50 overlaps by 500. For a repeat line the first tag serves, 27.00 and not 01:30.00. In
// the last case page one lasts 1.00 to 2.50, 1.80 follows 1.90 on its second line, and that line
// starts 100 ms before 2.00.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, CheckPages,
    ::testing::Values(CheckCase{"standard_from_the_last_tag_a_centisecond",
                                STANDARD,
                                {"[00:01:00]a[00:03:00]", "[00:02:99]b[00:04:00]", "[00:04:00]c"},
                                {{1, OVERLAP, 10}}},
                      CheckCase{
                          "lrc_from_the_end_a_millisecond",
                          LRC,
                          {"[00:01.00]a[00:03.000]", "[00:02.999]b[00:04.00]", "[00:04.000]c"},
                          {{1, OVERLAP, 1}}},
                      CheckCase{"lrc_from_the_start_where_the_end_is_unknown",
                                LRC,
                                {"[00:05.000]a", "[00:04.999]b", "[00:05.000]c"},
                                {{1, OVERLAP, 1}}},
                      // Untagged and blank lines between are passed over; pages do not matter.
                      CheckCase{"from_the_last_tagged_line",
                                STANDARD,
                                {"[00:01:00]a[00:03:00]", "", "no tag", "[00:02:00]b[00:09:00]", "",
                                 "[00:09:00]c"},
                                {{0, SHORT, 1000}, {3, OVERLAP, 1000}}},
                      CheckCase{"lrc_an_empty_timed_line_is_a_tagged_line",
                                LRC,
                                {"[00:01.00]a", "[00:03.00]", "[00:02.50]b", "[00:02.00]"},
                                {{2, OVERLAP, 500}, {3, OVERLAP, 500}}},
                      CheckCase{"lrc_a_repeat_line_ends_at_its_first_tag",
                                LRC,
                                {"[00:27.00][01:30.00]Chorus", "[00:26.00]b"},
                                {{1, OVERLAP, 1000}}},
                      // Offsets count bytes in UTF-8 and code units in UTF-16.
                      CheckCase{"offsets_past_other_scripts",
                                STANDARD,
                                {"歌[00:01:00]声[00:02:00]", "[00:01:50]夜"},
                                {{1, OVERLAP, 500}}},
                      // All three on one page, and in the order of their kinds on one line.
                      CheckCase{"every_kind_at_once",
                                LRC,
                                {"[00:01.00]a[00:02.00]", "[00:01.90]b<00:01.80>", "",
                                 "[00:02.50]c", "", "[00:09.00]d"},
                                {{0, SHORT, 1500}, {1, ORDER, 0}, {1, OVERLAP, 100}}}));

// A short page is rounded down, so 1999 ms shows as 1.99 and never as the 2.00 it failed to reach;
// below zero this goes away from zero, and -1205 becomes -1.21. An overlap is rounded up, so 1 ms
// shows as 0.01 and not as nothing. Tags out of order have no figure and give an empty string.
TEST(FindingSeconds, RoundedTowardsWhatKeepsTheFindingTrue) {
    const std::vector<std::tuple<FindingKind, Milliseconds, std::string>> cases = {
        {SHORT, 1999, "1.99"},   {SHORT, 1200, "1.20"}, {SHORT, 0, "0.00"},
        {SHORT, -1205, "-1.21"}, {OVERLAP, 1, "0.01"},  {OVERLAP, 350, "0.35"},
        {OVERLAP, 351, "0.36"},  {ORDER, 0, ""}};
    for (const auto& [kind, figure, shown] : cases) {
        EXPECT_EQ(finding_seconds({0, 0, kind, figure}), shown) << figure;
    }
}

}  // namespace
}  // namespace quilmere::text
