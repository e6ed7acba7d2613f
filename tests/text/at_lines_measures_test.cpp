// The measures that read a text, with its @ lines kept apart: the pauses run over them, the blank
// lines around their blocks are explained, the suggestion is not pulled by a ruby block's tags
// and the page check leaves them out.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "planted_songs.h"
#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pauses/pause_after.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/pauses/threshold_suggestion.h"

namespace quilmere::text {
namespace {

constexpr ReadingRules STANDARD_APART(TagForm::standard, true);
constexpr ReadingRules LRC_APART(TagForm::lrc, true);

// The song of islands, formatted with its @ lines apart (threshold 00:02:10, interval 2).
constexpr std::u16string_view FORMATTED =
    u"@Title=島の歌\n"
    u"\n"
    u"[00:01:00]島[00:02:00]島[00:03:00]\n"
    u"[00:03:50]海[00:04:00]\n"
    u"\n"
    u"[00:04:10]空[00:05:00]\n"
    u"\n"
    u"@Ruby1=島,しま,,[00:02:00]\n"
    u"@Ruby2=島,じ[00:00:50]ま,[00:02:00]";

struct Measure {
    LineKind kind;
    std::optional<Milliseconds> pause;
};

std::vector<Measure> measures_of(std::u16string_view text, ReadingRules rules) {
    std::vector<Measure> measures;
    for (const FormLinePause& line : line_pauses(text, rules)) {
        measures.push_back({line.kind, line.pause});
    }
    return measures;
}

bool operator==(const Measure& a, const Measure& b) {
    return a.kind == b.kind && a.pause == b.pause;
}

TEST(AtLinesMeasures, PausesRunOverAtLines) {
    constexpr LineKind AT = LineKind::at_line;
    constexpr LineKind LYRIC = LineKind::lyric;
    EXPECT_EQ(measures_of(FORMATTED, STANDARD_APART),
              (std::vector<Measure>{
                  {AT, {}}, {LYRIC, 500}, {LYRIC, 100}, {LYRIC, {}}, {AT, {}}, {AT, {}}}));
    // Read as lyric lines, the ruby lines' tags are taken for times of the song.
    EXPECT_EQ(
        measures_of(FORMATTED, TagForm::standard),
        (std::vector<Measure>{
            {LYRIC, {}}, {LYRIC, 500}, {LYRIC, 100}, {LYRIC, -3000}, {LYRIC, -1500}, {LYRIC, {}}}));
    // A pause over an @ line that reaches the threshold, in the LRC form.
    const std::u16string_view lrc = u"[00:01.00]a[00:02.00]\n@Ruby1=a,b,,[00:02.50]\n[00:04.10]b";
    EXPECT_EQ(measures_of(lrc, LRC_APART),
              (std::vector<Measure>{{LYRIC, 2100}, {AT, {}}, {LYRIC, {}}}));
    EXPECT_EQ(count_stanza_breaks(line_pauses(lrc, LRC_APART), 2100, 9), 1U);
    EXPECT_EQ(count_stanza_breaks(line_pauses(lrc, TagForm::lrc), 2100, 9), 0U);
}

TEST(AtLinesMeasures, OneLineAtATime) {
    const std::u16string_view ruby = u"@Ruby1=島,しま,,[00:02:00]";
    EXPECT_EQ(read_line(ruby, STANDARD_APART), (LineReading{LineKind::at_line, {}, {}}));
    EXPECT_EQ(read_line(ruby, TagForm::standard), (LineReading{LineKind::lyric, 2000, 2000}));
}

// The pause after a line, given the lines after it one at a time, as a pause column reads it.
TEST(AtLinesMeasures, ThePauseAfterALinePassesOverAtLines) {
    struct Case {
        ReadingRules rules;
        std::vector<std::u16string_view> lines;  // the line, then those after it
        std::size_t needed;                      // how many it takes to know
        PauseAfter pause;
    };
    const Case cases[] = {
        {STANDARD_APART,
         {u"[00:01:00]a[00:02:00]", u"@Ruby1=a,b,,[00:03:00]", u"[00:04:50]b"},
         3,
         {2500, false}},
        {TagForm::standard, {u"[00:01:00]a[00:02:00]", u"@Ruby1=a,b,,[00:03:00]"}, 2, {1000}},
        {LRC_APART, {u"[00:01.00]a", u"@Title=x", u"[00:02.00]", u"[00:05.00]b"}, 4, {4000, true}},
        {STANDARD_APART, {u"@Ruby1=a,b,,[00:03:00]", u"[00:04:50]b"}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines.size()) + " lines");
        PauseAfterLine after(read_line(c.lines.front(), c.rules));
        std::size_t taken = 1;
        for (; taken < c.lines.size() && !after.done(); ++taken) {
            after.take(read_line(c.lines[taken], c.rules));
        }
        EXPECT_TRUE(after.done());
        EXPECT_EQ(taken, c.needed);
        EXPECT_EQ(after.result(), c.pause);
    }
}

TEST(AtLinesMeasures, TheBlankLinesAroundTheBlocksAreExplained) {
    std::vector<BreakReason> reasons;
    for (const FormBlankLineReason& blank :
         explain_blank_lines(FORMATTED, STANDARD_APART, 2100, 2)) {
        reasons.push_back(blank.reason);
    }
    EXPECT_EQ(reasons, (std::vector<BreakReason>{BreakReason::headers, BreakReason::count,
                                                 BreakReason::headers}));
    const auto breaks = stanza_breaks(line_pauses(FORMATTED, STANDARD_APART), 2100, 2);
    ASSERT_EQ(breaks.size(), 3U);
    EXPECT_EQ(breaks.back(), (FormStanzaBreak{3, 3, BreakReason::headers}));
}

TEST(AtLinesMeasures, ARubyBlockPullsNoSuggestion) {
    const testdata::PlantedSong song = testdata::planted_song(1, TagForm::standard);
    std::string with_ruby = song.text;
    for (int k = 1; k <= 8; ++k) {
        with_ruby += "\n@Ruby" + std::to_string(k) + "=歌,う[00:00:" + std::to_string(10 * k) +
                     "]た,[00:0" + std::to_string(k) + ":00],[00:" + std::to_string(10 + k) +
                     ":00:00]";
    }
    const ThresholdAdvice alone = suggest_threshold(song.text, TagForm::standard);
    ASSERT_TRUE(alone.suggestion.has_value());
    EXPECT_EQ(suggest_threshold(with_ruby, STANDARD_APART), alone);
    EXPECT_NE(suggest_threshold(with_ruby, TagForm::standard), alone);
}

TEST(AtLinesMeasures, ThePageCheckLeavesAtLinesOut) {
    EXPECT_TRUE(check_pages(FORMATTED, STANDARD_APART, 2000).empty());
    // Read as lyric lines, the ruby block is a page shown from before the one before it, and
    // its lines start before the lines before them end.
    EXPECT_EQ(check_pages(FORMATTED, TagForm::standard, 2000),
              (std::vector<PageFinding>{{5, 68, FindingKind::short_page, -2100},
                                        {7, 91, FindingKind::overlap, 3000},
                                        {8, 115, FindingKind::overlap, 1500}}));
    // An @ line is no page and ends none: the lines around it are one page.
    const std::u16string_view split = u"[00:01.00]a\n@Ruby1=a,b\n[00:01.50]b\n\n[00:09.00]c";
    EXPECT_EQ(check_pages(split, LRC_APART, 2000), (std::vector<PageFinding>{}));
    EXPECT_EQ(
        check_pages(u"[00:01.00]a\n\n@Title=x\n\n[00:01.50]b\n\n[00:09.00]c", LRC_APART, 2000),
        (std::vector<PageFinding>{{0, 0, FindingKind::short_page, 500}}));
}

}  // namespace
}  // namespace quilmere::text
