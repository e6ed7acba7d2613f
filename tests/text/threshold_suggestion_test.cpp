// The threshold suggested by a song's own pauses: small cases at each of its rules, the two
// entry points, and the share of generated songs with planted stanzas whose stanzas it finds.

#include "text/lyrics/pauses/threshold_suggestion.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "planted_songs.h"
#include "text/lyrics/pauses/pauses.h"

namespace quilmere::text {
namespace {

// One lyric line for each figure, plus the last line, which has none.
std::vector<FormLinePause> lines_with(const std::vector<Milliseconds>& figures,
                                      std::size_t intervals = 0) {
    std::vector<FormLinePause> lines;
    for (std::size_t k = 0; k < figures.size(); ++k) {
        lines.push_back({k, k, LineKind::lyric, figures[k], k < intervals});
    }
    lines.push_back({figures.size(), figures.size(), LineKind::lyric, std::nullopt, false});
    return lines;
}

struct SuggestionCase {
    const char* name;
    std::vector<Milliseconds> figures;
    ThresholdAdvice advice;
};

void PrintTo(const SuggestionCase& c, std::ostream* out) {
    *out << c.name;
}

class SuggestThreshold : public ::testing::TestWithParam<SuggestionCase> {};

TEST_P(SuggestThreshold, SplitsThePauses) {
    const SuggestionCase& c = GetParam();
    EXPECT_EQ(suggest_threshold(lines_with(c.figures)), c.advice);
}

ThresholdAdvice suggested(Milliseconds threshold, std::size_t below, std::size_t above,
                          Milliseconds longest_below, Milliseconds shortest_above,
                          std::size_t pauses) {
    return {ThresholdSuggestion{threshold, below, above, longest_below, shortest_above},
            NoSuggestion::none, pauses, 0};
}

ThresholdAdvice none(NoSuggestion reason, std::size_t pauses) {
    return {std::nullopt, reason, pauses, 0};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestThreshold,
    ::testing::Values(
        SuggestionCase{"no_pauses", {}, none(NoSuggestion::too_few, 0)},
        SuggestionCase{
            "three_pauses_are_too_few", {300, 400, 3000}, none(NoSuggestion::too_few, 3)},
        // sqrt(400 * 3000) = 1095.4..., up to the whole centisecond.
        SuggestionCase{
            "four_pauses_are_enough", {300, 3000, 400, 350}, suggested(1100, 3, 1, 400, 3000, 4)},
        SuggestionCase{
            "all_pauses_alike", {500, 500, 500, 500, 500}, none(NoSuggestion::no_split, 5)},
        // Neighbours never a quarter apart: no split worth the name.
        SuggestionCase{"evenly_spread",
                       {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700},
                       none(NoSuggestion::no_split, 8)},
        // 400 to 500 is exactly a quarter: enough. sqrt(200000) = 447.2...
        SuggestionCase{"a_quarter_apart_is_enough",
                       {400, 400, 400, 500, 500},
                       suggested(450, 3, 2, 400, 500, 5)},
        SuggestionCase{"just_under_a_quarter_is_not",
                       {400, 400, 400, 499, 499},
                       none(NoSuggestion::no_split, 5)},
        // The widest gap lies before the instrumental pause; the split lies where the pauses
        // are. sqrt(600 * 2500) = 1224.7...
        SuggestionCase{"one_instrumental_pause_does_not_win",
                       {300, 400, 2500, 500, 350, 2800, 600, 450, 45000, 380, 3100},
                       suggested(1230, 7, 4, 600, 2500, 11)},
        // Never more than half the pauses above: every stanza holds two lines or more, so the
        // pauses inside stanzas are the many.
        SuggestionCase{"more_long_pauses_than_short_ones",
                       {100, 100, 100, 2000, 2000, 2000, 2000, 2000},
                       none(NoSuggestion::no_split, 8)},
        SuggestionCase{"as_many_long_pauses_as_short_ones",
                       {100, 100, 100, 100, 2000, 2000, 2000, 2000},
                       suggested(450, 4, 4, 100, 2000, 8)},
        // Overlaps and pauses under 0.05 s count as 0.05 s: sqrt(50 * 800) = 200.
        SuggestionCase{"overlaps_count_as_the_shortest",
                       {-3000, 0, 20, 800, 900},
                       suggested(200, 3, 2, 20, 800, 5)},
        // Pauses over a minute count as a minute: sqrt(20000 * 60000) = 34641.0...
        SuggestionCase{"beyond_a_minute_counts_as_a_minute",
                       {10000, 12000, 20000, 90000, 600000},
                       suggested(34650, 3, 2, 20000, 90000, 5)},
        // The middle, sqrt(54 * 68) = 60.59..., rounded up would pass 68 ms: down to 60 ms.
        SuggestionCase{"rounded_down_where_up_would_pass_the_pause_above",
                       {30, 40, 54, 68, 68},
                       suggested(60, 3, 2, 54, 68, 5)}));

TEST(SuggestThreshold, CountsTheIntervalsAmongTheFigures) {
    const ThresholdAdvice advice = suggest_threshold(lines_with({2000, 2500, 2200, 9000}, 2));
    EXPECT_EQ(advice.pauses, 4u);
    EXPECT_EQ(advice.intervals, 2u);
    ASSERT_TRUE(advice.suggestion);
    EXPECT_EQ(advice.suggestion->threshold, 4750);  // sqrt(2500 * 9000) = 4743.4...
}

TEST(SuggestThreshold, ReadsTheTextInEitherFormAndEncoding) {
    // Pauses 0.50, 0.40, 3.00 and 0.30 s; the interval in the LRC form counts as it is.
    const std::u16string standard =
        u"[00:01:00]a[00:02:00]\n[00:02:50]b[00:03:00]\n[00:03:40]c[00:04:00]\n\n"
        u"[00:07:00]d[00:08:00]\n[00:08:30]e";
    const std::string lrc =
        "[ti:x]\n[00:01.00]a[00:02.00]\n[00:02.50]b\n[00:03.40]c[00:04.00]\n[00:07.00]d\n"
        "[00:07.300]e";
    const ThresholdAdvice from_utf16 =
        suggest_threshold(std::u16string_view{standard}, TagForm::standard);
    ASSERT_TRUE(from_utf16.suggestion);
    EXPECT_EQ(from_utf16.suggestion->threshold, 1230);  // sqrt(500 * 3000) = 1224.7...
    std::string standard_utf8(standard.begin(), standard.end());
    EXPECT_EQ(suggest_threshold(std::string_view{standard_utf8}, TagForm::standard), from_utf16);

    const ThresholdAdvice from_lrc = suggest_threshold(std::string_view{lrc}, TagForm::lrc);
    EXPECT_EQ(from_lrc.pauses, 4u);
    EXPECT_EQ(from_lrc.intervals, 2u);  // after "b" (0.90 s) and after "d" (0.30 s)
    ASSERT_TRUE(from_lrc.suggestion);
    EXPECT_EQ(from_lrc.suggestion->longest_below, 900);
    EXPECT_EQ(from_lrc.suggestion->shortest_above, 3000);
    const std::u16string lrc_utf16(lrc.begin(), lrc.end());
    EXPECT_EQ(suggest_threshold(std::u16string_view{lrc_utf16}, TagForm::lrc), from_lrc);
}

// Whether the suggestion breaks after every planted stanza and nowhere else.
bool finds_the_stanzas(const testdata::PlantedSong& song, TagForm form) {
    const std::vector<FormLinePause> lines = line_pauses(std::string_view{song.text}, form);
    const ThresholdAdvice advice = suggest_threshold(lines);
    if (!advice.suggestion) {
        return false;
    }
    std::vector<std::size_t> breaks;
    for (const FormStanzaBreak& item : stanza_breaks(lines, advice.suggestion->threshold,
                                                     std::numeric_limits<LineCount>::max())) {
        if (item.reason == BreakReason::pause) {
            breaks.push_back(item.line);
        }
    }
    return breaks == song.breaks;
}

class PlantedStanzas : public ::testing::TestWithParam<TagForm> {};

TEST_P(PlantedStanzas, TheGeneratorMeasuresAsTheFormDoes) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const testdata::PlantedSong song = testdata::planted_song(seed, GetParam());
        std::vector<Milliseconds> figures;
        for (const FormLinePause& line : line_pauses(std::string_view{song.text}, GetParam())) {
            if (line.pause) {
                figures.push_back(*line.pause);
            }
        }
        ASSERT_EQ(figures, song.figures) << "seed " << seed << "\n" << song.text;
    }
}

// At least 95 of 100 songs get every planted stanza break and no other.
TEST_P(PlantedStanzas, TheSuggestionFindsThemInNearlyEverySong) {
    constexpr std::uint32_t SONGS = 1000;
    std::uint32_t found = 0;
    for (std::uint32_t seed = 1; seed <= SONGS; ++seed) {
        found += finds_the_stanzas(testdata::planted_song(seed, GetParam()), GetParam()) ? 1 : 0;
    }
    EXPECT_GE(found * 100, SONGS * 95) << found << " of " << SONGS;
}

INSTANTIATE_TEST_SUITE_P(Forms, PlantedStanzas, ::testing::Values(TagForm::standard, TagForm::lrc),
                         [](const auto& info) {
                             return info.param == TagForm::standard ? "standard" : "lrc";
                         });

}  // namespace
}  // namespace quilmere::text
