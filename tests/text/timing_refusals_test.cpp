// What keeps a text from having a timing, line by line, and the LRC form's "[offset:]" header:
// which one holds, the ones that are noted, and the times it takes below 0.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "text/lyrics/timing/timing_model.h"
#include "timing_checks.h"
#include "utf8_model.h"

namespace quilmere::text {
namespace {

constexpr TagForm STD = TagForm::standard;
constexpr TagForm LRC = TagForm::lrc;
constexpr TimingRefusal ORDER = TimingRefusal::tags_out_of_order;
constexpr TimingRefusal EARLY = TimingRefusal::starts_too_early;
constexpr TimingRefusal REPEAT = TimingRefusal::repeat_line;
constexpr TimingRefusal BELOW = TimingRefusal::below_zero;

std::u32string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (&line == &lines.front() ? "" : "\n") + line;
    }
    return checks::model_decode(text);
}

struct RefusalCase {
    const char* name;
    TagForm form;
    std::vector<std::string> text;
    std::vector<std::pair<std::size_t, TimingRefusal>> refused;  // empty: it has a timing
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TimingRefusals, NamesEachLineAndReason) {
    const RefusalCase& c = GetParam();
    const std::u32string text = joined(c.text);
    const auto [utf8, utf16] = checks::read_both(text, c.form);
    EXPECT_EQ(utf8, utf16);
    std::vector<std::pair<std::size_t, TimingRefusal>> refused;
    for (const RefusedTimedLine& r : utf8.refused) {
        refused.emplace_back(r.line, r.reason);
        EXPECT_EQ(text.substr(r.start, r.end - r.start), checks::model_decode(c.text[r.line]));
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(utf8.done(), c.refused.empty());
    if (!utf8.done()) {
        EXPECT_EQ(utf8.model, TimingModel{}) << "views show nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TimingRefusals,
    ::testing::Values(
        RefusalCase{"word_tag_before_the_line_tag", LRC, {"[00:02.00]a<00:01.999>b"}, {{0, ORDER}}},
        RefusalCase{"standard_tags_backwards", STD, {"[00:02:00]a[00:01:99]"}, {{0, ORDER}}},
        RefusalCase{"equal_tags_in_order", STD, {"[00:02:00]a[00:02:00]"}, {}},
        RefusalCase{
            "starts_before_the_line_before", STD, {"[00:02:00]a", "[00:01:99]b"}, {{1, EARLY}}},
        RefusalCase{"starts_with_the_line_before", STD, {"[00:02:00]a", "[00:02:00]b"}, {}},
        RefusalCase{"across_pages", LRC, {"[00:05.00]a", "", "[00:04.00]b"}, {{2, EARLY}}},
        // Against its start, not its end.
        RefusalCase{
            "before_the_end_is_no_refusal", LRC, {"[00:01.00]a[00:05.00]", "[00:02.00]b"}, {}},
        RefusalCase{"both_reasons_in_order_of_lines",
                    LRC,
                    {"[00:05.00]a", "[00:04.00]b<00:03.00>", "[00:06.00]c", "[00:05.50]d"},
                    {{1, ORDER}, {1, EARLY}, {3, EARLY}}},
        RefusalCase{
            "repeat_line", LRC, {"[00:01.00]a", "[00:02.00][00:09.00]chorus"}, {{1, REPEAT}}},
        // Lines that are no timed lines are not compared.
        RefusalCase{"untimed_lines_not_compared",
                    LRC,
                    {"[00:05.00]a", "[00:01.00]", "@Ruby1=x,<00:02.00>,<00:01.00>", "[00:06.00]b"},
                    {}},
        RefusalCase{"at_line_not_compared_in_the_standard_form",
                    STD,
                    {"[00:05:00]a", " @k=[00:01:00]", "[00:06:00]b"},
                    {}}));

struct OffsetCase {
    const char* name;
    TagForm form;
    std::vector<std::string> text;
    Milliseconds offset;
    std::vector<std::pair<std::size_t, OffsetNote>> notes;
    // The first timed line's start and end once moved; or the refused lines.
    Milliseconds from;
    Milliseconds until;
    std::vector<std::size_t> below_zero = {};
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(TimingOffsets, MovesEveryTimeByItsNegation) {
    const OffsetCase& c = GetParam();
    const std::u32string text = joined(c.text);
    const auto [utf8, utf16] = checks::read_both(text, c.form);
    EXPECT_EQ(utf8, utf16);
    EXPECT_EQ(utf8.offset, c.offset);
    std::vector<std::pair<std::size_t, OffsetNote>> notes;
    for (const NotedOffset& n : utf8.notes) {
        notes.emplace_back(n.line, n.note);
    }
    EXPECT_EQ(notes, c.notes);
    std::vector<std::size_t> below_zero;
    for (const RefusedTimedLine& r : utf8.refused) {
        EXPECT_EQ(r.reason, BELOW);
        below_zero.push_back(r.line);
    }
    EXPECT_EQ(below_zero, c.below_zero);
    if (c.below_zero.empty()) {
        ASSERT_FALSE(utf8.model.lines.empty());
        const TimedLine& first = utf8.model.lines.front();
        EXPECT_EQ(first.from, c.from);
        EXPECT_EQ(first.until, c.until);
        EXPECT_EQ(utf8.model.segments.front().from, c.from);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, TimingOffsets,
    ::testing::Values(
        OffsetCase{"earlier", LRC, {"[offset:500]", "[00:01.00]a<00:02.00>"}, 500, {}, 500, 1500},
        OffsetCase{"later", LRC, {"[offset:-250]", "[00:01.00]a<00:02.00>"}, -250, {}, 1250, 2250},
        OffsetCase{"any_case_sign_and_white_space",
                   LRC,
                   {"\xEF\xBB\xBF[OffSet:\t+100 ]", "[00:01.00]a"},
                   100,
                   {},
                   900,
                   3900},
        // Ends from the next line and from an empty timed line move alike.
        OffsetCase{"after_the_lines",
                   LRC,
                   {"[00:01.00]a", "[00:03.00]", "[offset:200]"},
                   200,
                   {},
                   800,
                   2800},
        OffsetCase{
            "first_number_holds_others_noted",
            LRC,
            {"[offset:x]", "[00:01.00]a", "[offset:100]", "[offset:+7]", "[offset:\xEF\xBC\x95]"},
            100,
            {{0, OffsetNote::not_a_number},
             {3, OffsetNote::not_first},
             {4, OffsetNote::not_a_number}},
            900,
            3900},
        OffsetCase{"to_zero_exactly",
                   LRC,
                   {"[offset:1000]", "[00:01.00]a", "[00:02.00]b"},
                   1000,
                   {},
                   0,
                   1000},
        OffsetCase{"below_zero",
                   LRC,
                   {"[offset:1001]", "[00:01.00]a", "[00:02.00]b", "[00:01.00]", "[00:03.00]c"},
                   1001,
                   {},
                   0,
                   0,
                   {1, 3}},
        OffsetCase{"a_header_only_in_the_lrc_form",
                   STD,
                   {"[offset:500]", "[00:01:00]a"},
                   0,
                   {},
                   1000,
                   4000}));

}  // namespace
}  // namespace quilmere::text
