// What is sung and shown at a moment: each line, segment and page at the edges of its time, the
// later of two overlapping lines or pages from its start, and the gaps where nothing is.

#include "text/lyrics/timing/timing_lookup.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text {
namespace {

using Sung = std::optional<std::tuple<std::size_t, std::size_t, std::optional<std::size_t>>>;

Sung sung(const TimingModel& model, Milliseconds time) {
    const auto at = sung_at(model, time);
    if (!at) {
        return std::nullopt;
    }
    return std::tuple(at->page, at->line, at->segment);
}

TimingModel model_of(std::string_view text) {
    TimingRead read = read_timing(text, TagForm::lrc);
    EXPECT_TRUE(read.done());
    return read.model;
}

// Pages [0, 4000) and [5000, 10000). Lines of the model: 0 [1000, 3000) with segments a (0) at
// 1000 and b (1) at 2000; 1 [3000, 4000) whose one segment c (2) begins at 3500; 2 [6000, 9000)
// with d (3); 3 [7000, 10000) with e (4), which takes over from line 2.
constexpr std::string_view SONG =
    "[00:01.00]a<00:02.00>b\n"
    "[00:03.00]<00:03.50>c<00:04.00>\n"
    "\n"
    "[00:06.00]d[00:09.00]\n"
    "[00:07.00]e\n";

TEST(TimingLookup, LineAndSegmentSungAtEachEdge) {
    const TimingModel model = model_of(SONG);
    ASSERT_EQ(model.lines.size(), 4u);
    const std::vector<std::pair<Milliseconds, Sung>> cases = {
        {-1, std::nullopt},
        {999, std::nullopt},
        {1000, std::tuple(0u, 0u, 0u)},
        {1999, std::tuple(0u, 0u, 0u)},
        {2000, std::tuple(0u, 0u, 1u)},
        {2999, std::tuple(0u, 0u, 1u)},
        // Sung, but its text begins at its second tag.
        {3000, std::tuple(0u, 1u, std::nullopt)},
        {3499, std::tuple(0u, 1u, std::nullopt)},
        {3500, std::tuple(0u, 1u, 2u)},
        {3999, std::tuple(0u, 1u, 2u)},
        {4000, std::nullopt},
        {5999, std::nullopt},
        {6000, std::tuple(1u, 2u, 3u)},
        {6999, std::tuple(1u, 2u, 3u)},
        {7000, std::tuple(1u, 3u, 4u)},
        {9500, std::tuple(1u, 3u, 4u)},
        {9999, std::tuple(1u, 3u, 4u)},
        {10000, std::nullopt},
    };
    for (const auto& [time, expected] : cases) {
        EXPECT_EQ(sung(model, time), expected) << "at " << time;
    }
}

TEST(TimingLookup, PageShownAtEachEdge) {
    const TimingModel model = model_of(SONG);
    ASSERT_EQ(model.pages.size(), 2u);
    ASSERT_EQ(model.pages[1].shown_from, 5000);
    const std::vector<std::pair<Milliseconds, std::optional<std::size_t>>> cases = {
        {-1, std::nullopt},   {0, 0u},    {3999, 0u}, {4000, std::nullopt},
        {4999, std::nullopt}, {5000, 1u}, {9999, 1u}, {10000, std::nullopt},
    };
    for (const auto& [time, expected] : cases) {
        EXPECT_EQ(page_shown_at(model, time), expected) << "at " << time;
    }
}

TEST(TimingLookup, LaterPageTakesOverFromItsShownTime) {
    // Page 0 is shown until 9000; page 1 from its first line at 5000 until 8000.
    const TimingModel model = model_of("[00:01.00]a[00:09.00]\n\n[00:05.00]b\n");
    ASSERT_EQ(model.pages.size(), 2u);
    EXPECT_EQ(page_shown_at(model, 4999), 0u);
    EXPECT_EQ(page_shown_at(model, 5000), 1u);
    EXPECT_EQ(page_shown_at(model, 7999), 1u);
    // The earlier page does not come back once the later one is over.
    EXPECT_EQ(page_shown_at(model, 8000), std::nullopt);
}

TEST(TimingLookup, LinesStartingTogetherTheLastOneSung) {
    const TimingModel model = model_of("[00:01.00]a\n[00:01.00]b\n[00:01.00]c[00:02.00]\n");
    EXPECT_EQ(sung(model, 1000), std::tuple(0u, 2u, 2u));
    EXPECT_EQ(sung(model, 2000), std::nullopt);
}

TEST(TimingLookup, NothingInAnEmptyModel) {
    const TimingModel model;
    EXPECT_EQ(sung(model, 0), std::nullopt);
    EXPECT_EQ(page_shown_at(model, 0), std::nullopt);
}

}  // namespace
}  // namespace quilmere::text
