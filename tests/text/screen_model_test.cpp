// The karaoke screen at the edges of time: the lead and the countdown before a page, a page
// turn, a segment 1 ms before its tag and at it, text after the last tag, rubies inside and
// outside their ranges and with tags of their own; each in UTF-8 and in UTF-16 alike.

#include "text/lyrics/screen/screen_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/pages/page_check.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

// Pages: 1 shown [0, 6500) (lines 0 and 1, starting at 0), 2 counting down from 7000 (lines 3
// and 4 from 10000 until 13000), 3 turning in at 13000 when 2 ends (line 6 from 13500).
// 夜空 reads よぞら with its base, until 13500 (exclusive); 島 しま by its own tags, し at the
// base's start and ま 0.50 s later; 空 そら from 13500 (inclusive).
constexpr std::u32string_view SONG =
    U"[00:00:00]夜[00:00:50]空[00:01:00]\n"
    U"[00:01:00]星が[00:01:50]光る\n"
    U"\n"
    U"[00:10:00]島[00:11:00]へ[00:12:00]\n"
    U"[00:12:00]帰る[00:13:00]\n"
    U"\n"
    U"[00:13:50]夜空[00:14:00]\n"
    U"@Ruby1=夜空,よぞら,,[00:13:50]\n"
    U"@Ruby2=島,し[00:00:50]ま\n"
    U"@Ruby3=空,そら,[00:13:50],\n";

// A page shown its lead of 1.00 s before its line, after a gap too short to count down.
constexpr std::u32string_view LEAD = U"[00:01:00]a[00:02:00]\n\n[00:04:00]b[00:05:00]";

// The second page starts before the first has ended: it takes over at its start.
constexpr std::u32string_view OVERLAP = U"[00:01:00]a[00:03:00]\n\n[00:02:00]b[00:03:00]";

// The LRC form with an offset: every time 0.50 s earlier, the ruby's range too.
constexpr std::u32string_view LRC_OFFSET =
    U"[offset:500]\n[00:01.50]島<00:02.50>\n@Ruby1=島,し<00:00.50>ま,[00:01.00],";

std::string number(double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.4f", value);
    std::string shown = digits;
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') {
        shown.pop_back();
    }
    return shown;
}

std::string to_utf8(std::u16string_view units) {
    return encode_text(checks::from_utf16(units).first, "\n");
}
std::string to_utf8(std::string_view bytes) {
    return std::string(bytes);
}

// "page/pages[ dots N] | line's fills [reading=its pieces' fills] | ...", or "-" between pages.
template <class Text>
std::string describe(Text text, TagForm form, Milliseconds time) {
    const ScreenModel screen = prepare_screen(text, form);
    const ScreenFrame frame = screen_at(screen, time);
    if (!frame.page) {
        return "-";
    }
    std::string shown = std::to_string(*frame.page + 1) + "/" + std::to_string(frame.page_count);
    if (frame.countdown_dots > 0) {
        shown += " dots " + std::to_string(frame.countdown_dots);
    }
    for (const LineFill& line : frame.lines) {
        shown += " |";
        for (const double fill : frame.fills_of(line, screen.model())) {
            shown += " " + number(fill);
        }
        for (const RubyFill& ruby : frame.rubies_of(line)) {
            shown += " " + to_utf8(reading_text(screen, screen.rubies[ruby.ruby], text)) + "=";
            std::string pieces;
            for (const double fill : frame.fills_of(ruby, screen)) {
                pieces += (pieces.empty() ? "" : "/") + number(fill);
            }
            shown += pieces;
        }
    }
    return shown;
}

struct ScreenCase {
    const char* name;
    std::u32string_view text;
    Milliseconds time;
    const char* shown;
    TagForm form = TagForm::standard;
};

class ScreenAtTime : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenAtTime, ShowsThePageAndItsFills) {
    const ScreenCase& c = GetParam();
    const auto units = checks::to_utf16(c.text).first;
    const std::string bytes = encode_text(c.text, "\n");
    EXPECT_EQ(describe(std::u16string_view(units), c.form, c.time), c.shown);
    EXPECT_EQ(describe(std::string_view(bytes), c.form, c.time), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenAtTime,
    ::testing::Values(
        ScreenCase{"before_the_first_page", SONG, -1, "-"},
        ScreenCase{"first_page_at_0", SONG, 0, "1/3 | 0 0 よぞら=0 | 0 0"},
        ScreenCase{"segment_1ms_before_its_tag", SONG, 499, "1/3 | 0.998 0 よぞら=0.499 | 0 0"},
        ScreenCase{"segment_at_its_tag", SONG, 500, "1/3 | 1 0 よぞら=0.5 | 0 0"},
        ScreenCase{"text_after_the_last_tag", SONG, 4000, "1/3 | 1 1 よぞら=1 | 1 0.5"},
        ScreenCase{"text_after_the_last_tag_1ms_before_the_end", SONG, 6499,
                   "1/3 | 1 1 よぞら=1 | 1 0.9998"},
        ScreenCase{"gap_at_the_pages_end", SONG, 6500, "-"},
        ScreenCase{"countdown_1ms_before_its_edge", SONG, 6999, "-"},
        ScreenCase{"countdown_at_its_3s_edge", SONG, 7000, "2/3 dots 3 | 0 0 しま=0/0 | 0"},
        ScreenCase{"countdown_2s_before", SONG, 8000, "2/3 dots 2 | 0 0 しま=0/0 | 0"},
        ScreenCase{"countdown_1ms_before_the_start", SONG, 9999, "2/3 dots 1 | 0 0 しま=0/0 | 0"},
        ScreenCase{"countdown_over_at_the_start", SONG, 10000, "2/3 | 0 0 しま=0/0 | 0"},
        ScreenCase{"ruby_by_its_own_tags", SONG, 10250, "2/3 | 0.25 0 しま=0.5/0 | 0"},
        ScreenCase{"ruby_by_its_own_second_tag", SONG, 10750, "2/3 | 0.75 0 しま=1/0.5 | 0"},
        ScreenCase{"page_turn_1ms_before", SONG, 12999, "2/3 | 1 1 しま=1/1 | 0.999"},
        // 夜空 is out of its range at 13500 (until, exclusive); 空 in its range (from, inclusive).
        ScreenCase{"page_turn_and_ruby_ranges", SONG, 13000, "3/3 | 0 そら=0"},
        ScreenCase{"ruby_with_a_base_inside_its_segment", SONG, 13800, "3/3 | 0.6 そら=0.2"},
        ScreenCase{"lead_1ms_before", LEAD, 2999, "-"},
        ScreenCase{"lead_at_its_edge", LEAD, 3000, "2/2 | 0"},
        ScreenCase{"first_page_by_its_lead_at_0", LEAD, 0, "1/2 | 0"},
        ScreenCase{"overlapping_page_1ms_before", OVERLAP, 1999, "1/2 | 0.4995"},
        ScreenCase{"overlapping_page_takes_over", OVERLAP, 2000, "2/2 | 0"},
        ScreenCase{"lrc_offset_moves_the_ruby", LRC_OFFSET, 1250, "1/1 | 0.25 しま=0.5/0",
                   TagForm::lrc}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenModel, ARefusedTextShowsNoPage) {
    const ScreenModel screen =
        prepare_screen(std::string_view("[00:02:00]a\n[00:01:00]b"), TagForm::standard);
    ASSERT_FALSE(screen.timing.done());
    const ScreenFrame frame = screen_at(screen, 1500);
    EXPECT_FALSE(frame.page);
    EXPECT_EQ(frame.page_count, 0u);
    EXPECT_TRUE(frame.lines.empty());
}

// PageUp and PageDown go by the page current at the time: the latest shown by then.
TEST(ScreenModel, NextAndPreviousPagesGoByTheCurrentOne) {
    const std::string song = encode_text(SONG, "\n");
    const TimingModel model = prepare_screen(std::string_view(song), TagForm::standard).model();
    struct Step {
        Milliseconds time;
        std::optional<Milliseconds> previous, next;
    };
    const std::vector<Step> steps = {
        {-1, std::nullopt, 0},       {0, std::nullopt, 7000},
        {6999, std::nullopt, 7000},  {7000, 0, 13000},
        {12999, 0, 13000},           {13000, 7000, std::nullopt},
        {99999, 7000, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        EXPECT_EQ(previous_page_time(model, step.time), step.previous);
        EXPECT_EQ(next_page_time(model, step.time), step.next);
    }
}

// The short page lies on the first page's first line, the overlap on the second page's second.
TEST(ScreenModel, FindingsBelongToThePageOfTheirLine) {
    const std::string_view flawed =
        "[00:00:00]a[00:01:00]\n\n[00:01:20]b[00:03:00]\n[00:02:50]c[00:04:00]\n\n[00:06:00]d";
    const TimingModel model = prepare_screen(flawed, TagForm::standard).model();
    const std::vector<PageFinding> findings = check_pages(flawed, TagForm::standard, 2000);
    ASSERT_EQ(findings.size(), 2u);
    ASSERT_EQ(model.pages.size(), 3u);
    const auto kinds = [&](std::size_t page) {
        std::vector<FindingKind> found;
        for (const PageFinding& finding : page_findings(model, page, findings)) {
            found.push_back(finding.kind);
        }
        return found;
    };
    EXPECT_EQ(kinds(0), std::vector{FindingKind::short_page});
    EXPECT_EQ(kinds(1), std::vector{FindingKind::overlap});
    EXPECT_TRUE(kinds(2).empty());
}

}  // namespace
}  // namespace quilmere::text
