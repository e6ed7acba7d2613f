// The timing model, rule by rule at its edges: pages and the lines that belong to them, each way
// a line's end is found, the lead and the countdown with what holds them back, in both forms
// and, every case, in UTF-8 and UTF-16 alike.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "text/lyrics/timing/timing_model.h"
#include "timing_checks.h"
#include "utf8_model.h"

namespace quilmere::text {
namespace {

constexpr TagForm STD = TagForm::standard;
constexpr TagForm LRC = TagForm::lrc;
constexpr LineEnd TAG = LineEnd::last_tag;
constexpr LineEnd EMPTY = LineEnd::empty_timed;
constexpr LineEnd NEXT = LineEnd::next_line;
constexpr LineEnd LAST = LineEnd::last_line;

struct Line {
    std::size_t line;  // among all lines of the text
    Milliseconds from;
    Milliseconds until;
    LineEnd end_by;
};

struct Page {
    std::vector<std::size_t> lines;  // among all lines of the text
    Milliseconds shown_from;
    Milliseconds shown_until;
    bool counts_down;
};

struct ModelCase {
    const char* name;
    TagForm form;
    std::vector<std::string> text;  // lines, joined with LF
    std::vector<Line> lines;
    std::vector<Page> pages;
    Milliseconds lead = DEFAULT_LEAD;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << c.name;
}

std::u32string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (&line == &lines.front() ? "" : "\n") + line;
    }
    return checks::model_decode(text);
}

class TimingModelCases : public ::testing::TestWithParam<ModelCase> {};

TEST_P(TimingModelCases, TimesLinesAndPages) {
    const ModelCase& c = GetParam();
    const std::u32string text = joined(c.text);
    const auto [utf8, utf16] = checks::read_both(text, c.form, {c.lead});
    EXPECT_EQ(utf8, utf16);
    ASSERT_TRUE(utf8.done());
    const TimingModel& model = utf8.model;
    std::vector<Line> lines;
    for (const TimedLine& line : model.lines) {
        lines.push_back({line.line, line.from, line.until, line.end_by});
        // The line's offsets are those of its whole line in the text.
        EXPECT_EQ(text.substr(line.start, line.end - line.start),
                  checks::model_decode(c.text[line.line]));
    }
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].line, c.lines[i].line) << "line " << i;
        EXPECT_EQ(lines[i].from, c.lines[i].from) << "line " << i;
        EXPECT_EQ(lines[i].until, c.lines[i].until) << "line " << i;
        EXPECT_EQ(lines[i].end_by, c.lines[i].end_by) << "line " << i;
    }
    ASSERT_EQ(model.pages.size(), c.pages.size());
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
        const TimedPage& page = model.pages[p];
        std::vector<std::size_t> page_lines;
        for (const TimedLine& line : model.lines_of(page)) {
            page_lines.push_back(line.line);
            EXPECT_EQ(line.page, p);
        }
        EXPECT_EQ(page_lines, c.pages[p].lines) << "page " << p;
        EXPECT_EQ(page.shown_from, c.pages[p].shown_from) << "page " << p;
        EXPECT_EQ(page.shown_until, c.pages[p].shown_until) << "page " << p;
        EXPECT_EQ(page.counts_down, c.pages[p].counts_down) << "page " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TimingModelCases,
    ::testing::Values(
        ModelCase{"last_tag_after_text",
                  STD,
                  {"[00:01:00]a[00:02:00]"},
                  {{0, 1000, 2000, TAG}},
                  {{{0}, 0, 2000, false}}},
        ModelCase{"only_text_before_the_one_tag",
                  STD,
                  {"a[00:04:00]"},
                  {{0, 4000, 4000, TAG}},
                  {{{0}, 1000, 4000, true}}},
        ModelCase{"lrc_word_tag_last",
                  LRC,
                  {"[00:01.00]a<00:02.50>"},
                  {{0, 1000, 2500, TAG}},
                  {{{0}, 0, 2500, false}}},
        // The next line's start, up to 5.00 s after the last tag exactly, then held there; the
        // last line 3.00 s after its last tag.
        ModelCase{"next_line_at_and_past_the_hold",
                  STD,
                  {"[00:01:00]a", "[00:06:00]b[00:06:00]c", "[00:11:01]d"},
                  {{0, 1000, 6000, NEXT}, {1, 6000, 11000, NEXT}, {2, 11010, 14010, LAST}},
                  {{{0, 1, 2}, 0, 14010, false}}},
        ModelCase{"next_line_never_before_the_last_tag",
                  STD,
                  {"[00:01:00]a[00:03:00]b", "[00:02:00]c"},
                  {{0, 1000, 3000, NEXT}, {1, 2000, 5000, LAST}},
                  {{{0, 1}, 0, 5000, false}}},
        // Tags without text: a timed line that gives itself no end, in the standard form; in the
        // LRC form one tag alone is an empty timed line, two are a timed line.
        ModelCase{"standard_tag_without_text",
                  STD,
                  {"[00:01:00]a", "[00:04:00]", "[00:09:01]b"},
                  {{0, 1000, 4000, NEXT}, {1, 4000, 9000, NEXT}, {2, 9010, 12010, LAST}},
                  {{{0, 1, 2}, 0, 12010, false}}},
        ModelCase{"lrc_tags_without_text",
                  LRC,
                  {"[00:01.00] <00:02.00>", "[00:04.00]b"},
                  {{0, 1000, 4000, NEXT}, {1, 4000, 7000, LAST}},
                  {{{0, 1}, 0, 7000, false}}},
        ModelCase{"empty_timed_line",
                  LRC,
                  {"[00:01.00]a", "[00:04.00]", "[00:09.00]b"},
                  {{0, 1000, 4000, EMPTY}, {2, 9000, 12000, LAST}},
                  {{{0, 2}, 0, 12000, false}}},
        ModelCase{"empty_timed_line_at_the_last_tag",
                  LRC,
                  {"[00:01.00]a<00:02.00>b", "[00:02.00]", "[00:09.00]c"},
                  {{0, 1000, 2000, EMPTY}, {2, 9000, 12000, LAST}},
                  {{{0, 2}, 0, 12000, false}}},
        ModelCase{"empty_timed_line_before_the_last_tag",
                  LRC,
                  {"[00:01.00]a<00:02.00>b", "[00:01.99]", "[00:03.00]c"},
                  {{0, 1000, 3000, NEXT}, {2, 3000, 6000, LAST}},
                  {{{0, 2}, 0, 6000, false}}},
        // Blank lines pass over, as the pause measures read it; other lines do not.
        ModelCase{"empty_timed_line_after_a_blank_line",
                  LRC,
                  {"[00:01.00]a", "", "[00:04.00]", "", "[00:05.00]b"},
                  {{0, 1000, 4000, EMPTY}, {4, 5000, 8000, LAST}},
                  {{{0}, 0, 4000, false}, {{4}, 4000, 8000, false}}},
        ModelCase{"empty_timed_line_after_a_header",
                  LRC,
                  {"[00:01.00]a", "[ar:x]", "[00:04.00]", "[00:06.00]b"},
                  {{0, 1000, 6000, NEXT}, {3, 6000, 9000, LAST}},
                  {{{0, 3}, 0, 9000, false}}}));

INSTANTIATE_TEST_SUITE_P(
    Pages, TimingModelCases,
    ::testing::Values(
        ModelCase{"untimed_lines_belong_to_no_page_and_split_none",
                  LRC,
                  {"[ti:Song]", "[00:01.00]a", "no tag", "@Ruby1=x,[00:09.00]", "[00:01.50]",
                   "[00:02.00]b"},
                  {{1, 1000, 2000, NEXT}, {5, 2000, 5000, LAST}},
                  {{{1, 5}, 0, 5000, false}}},
        ModelCase{"runs_without_timed_lines_are_no_pages",
                  STD,
                  {"[00:01:00]a", "", "no tag", "@k=[00:02:00]", "", "  ", "[00:05:00]b"},
                  {{0, 1000, 5000, NEXT}, {6, 5000, 8000, LAST}},
                  {{{0}, 0, 5000, false}, {{6}, 5000, 8000, false}}},
        ModelCase{"until_the_latest_end_not_the_last",
                  LRC,
                  {"[00:01.00]a[00:08.00]", "[00:02.00]b[00:03.00]"},
                  {{0, 1000, 8000, TAG}, {1, 2000, 3000, TAG}},
                  {{{0, 1}, 0, 8000, false}}},
        // Lead 1.00 s, then held at the previous page's end.
        ModelCase{
            "lead_and_the_previous_page",
            LRC,
            {"[00:02.00]a[00:03.00]", "", "[00:05.50]b[00:06.00]", "", "[00:06.50]c[00:07.00]"},
            {{0, 2000, 3000, TAG}, {2, 5500, 6000, TAG}, {4, 6500, 7000, TAG}},
            {{{0}, 1000, 3000, false}, {{2}, 4500, 6000, false}, {{4}, 6000, 7000, false}}},
        // A gap of 3.00 s from 0 and from a page's end counts down; 2.99 s does not.
        ModelCase{"countdown_from_zero",
                  STD,
                  {"[00:03:00]a[00:04:00]"},
                  {{0, 3000, 4000, TAG}},
                  {{{0}, 0, 4000, true}}},
        ModelCase{"no_countdown_just_under_the_gap_from_zero",
                  STD,
                  {"[00:02:99]a[00:04:00]"},
                  {{0, 2990, 4000, TAG}},
                  {{{0}, 1990, 4000, false}}},
        ModelCase{
            "countdown_after_a_page",
            LRC,
            {"[00:01.00]a[00:02.00]", "", "[00:05.500]b[00:06.00]", "", "[00:08.999]c[00:09.00]"},
            {{0, 1000, 2000, TAG}, {2, 5500, 6000, TAG}, {4, 8999, 9000, TAG}},
            {{{0}, 0, 2000, false}, {{2}, 2500, 6000, true}, {{4}, 7999, 9000, false}}},
        ModelCase{"lead_held_at_zero",
                  LRC,
                  {"[00:00.50]a"},
                  {{0, 500, 3500, LAST}},
                  {{{0}, 0, 3500, false}}},
        // A lead longer than the countdown's, held at 0 and at the previous page's end.
        ModelCase{"long_lead_and_countdowns_held_at_zero_and_the_previous_page",
                  LRC,
                  {"[00:03.50]a[00:04.00]", "", "[00:07.50]b[00:08.00]"},
                  {{0, 3500, 4000, TAG}, {2, 7500, 8000, TAG}},
                  {{{0}, 0, 4000, true}, {{2}, 4000, 8000, true}},
                  5000},
        // A previous page that ends after this page's first line starts.
        ModelCase{"held_at_its_own_start",
                  LRC,
                  {"[00:01.00]a[00:09.00]", "", "[00:05.00]b"},
                  {{0, 1000, 9000, TAG}, {2, 5000, 8000, LAST}},
                  {{{0}, 0, 9000, false}, {{2}, 5000, 8000, false}}},
        ModelCase{"negative_lead_counts_as_none",
                  STD,
                  {"[00:01:00]a[00:02:00]", "", "[00:02:50]b"},
                  {{0, 1000, 2000, TAG}, {2, 2500, 5500, LAST}},
                  {{{0}, 1000, 2000, false}, {{2}, 2500, 5500, false}},
                  -500}));

// Segments: pieces between tags that hold text, trimmed, each from the tag right before it.
struct SegmentCase {
    const char* name;
    TagForm form;
    std::string line;
    std::vector<std::pair<std::string, Milliseconds>> segments;
};

void PrintTo(const SegmentCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(TimingSegments, PiecesOfTextWithTheirTimes) {
    const SegmentCase& c = GetParam();
    const std::u32string text = checks::model_decode(c.line);
    const auto [utf8, utf16] = checks::read_both(text, c.form);
    EXPECT_EQ(utf8, utf16);
    ASSERT_EQ(utf8.model.lines.size(), 1u);
    std::vector<std::pair<std::u32string, Milliseconds>> found;
    for (const TimedSegment& s : utf8.model.segments_of(utf8.model.lines.front())) {
        found.emplace_back(text.substr(s.start, s.end - s.start), s.from);
    }
    std::vector<std::pair<std::u32string, Milliseconds>> expected;
    for (const auto& [piece, from] : c.segments) {
        expected.emplace_back(checks::model_decode(piece), from);
    }
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, TimingSegments,
    ::testing::Values(SegmentCase{"words",
                                  STD,
                                  "[00:01:00]Hello [00:02:00]world",
                                  {{"Hello", 1000}, {"world", 2000}}},
                      SegmentCase{"text_before_the_first_tag_at_the_start",
                                  STD,
                                  "  intro [00:01:00]a",
                                  {{"intro", 1000}, {"a", 1000}}},
                      SegmentCase{"prefixed_tag", STD, "[2|00:01:00]x", {{"x", 1000}}},
                      SegmentCase{"word_tags_are_text_in_the_standard_form",
                                  STD,
                                  "[00:01:00]a<00:02.00>b",
                                  {{"a<00:02.00>b", 1000}}},
                      SegmentCase{"pieces_without_text_dropped",
                                  LRC,
                                  "[00:01.00]<00:01.50> \u3000<00:02.00>word",
                                  {{"word", 2000}}},
                      SegmentCase{"inner_white_space_kept_marks_are_no_text",
                                  LRC,
                                  "[00:01.00]a b <00:02.00>\xEF\xBB\xBF"
                                  "c\xEF\xBB\xBF",
                                  {{"a b", 1000}, {"c", 2000}}},
                      SegmentCase{"beyond_the_basic_plane",
                                  LRC,
                                  "[00:01.00]\xF0\x9F\x8E\xB5<00:01.50>\xE7\xA9\xBA",
                                  {{"\xF0\x9F\x8E\xB5", 1000}, {"\xE7\xA9\xBA", 1500}}},
                      SegmentCase{"tags_only", LRC, "[00:01.00] <00:02.00>", {}}));

}  // namespace
}  // namespace quilmere::text
