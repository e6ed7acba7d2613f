// Seeded random texts of both forms, read in UTF-8 and UTF-16: the same timing either way, and
// every timing keeps its promises. Pages and lines in order, every end at or after its start,
// every page shown for no negative time from no later than its first line, and the lookups by
// binary search find what a look at every line and page finds.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "text/lyrics/timing/timing_model.h"
#include "timed_texts.h"
#include "timing_checks.h"
#include "timing_promises.h"

namespace quilmere::text {
namespace {

using testdata::LyricGenerator;

using checks::check_read;

// Tallies how many texts have a timing, so that the promises are seen to be tested.
struct Tally {
    int done = 0;
    int refused = 0;
};

void check_text(const std::u32string& text, TagForm form, Tally& tally) {
    const auto [utf8, utf16] = checks::read_both(text, form);
    ASSERT_EQ(utf8, utf16) << checks::describe(text);
    ASSERT_EQ(check_read(utf8), "") << checks::describe(text);
    ++(utf8.done() ? tally.done : tally.refused);
}

class RandomTiming : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomTiming, BothEncodingsKeepThePromises) {
    LyricGenerator generator(GetParam());
    Tally lrc;
    Tally standard;
    checks::for_each_timed_text(generator, 400, [&](const std::u32string& text, TagForm form) {
        check_text(text, form, form == TagForm::lrc ? lrc : standard);
    });
    EXPECT_GT(lrc.done, 400);
    EXPECT_GT(lrc.refused, 100);
    EXPECT_GT(standard.done, 400);
    EXPECT_GT(standard.refused, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTiming, ::testing::Values(1u, 2u, 3u, 20240601u));

}  // namespace
}  // namespace quilmere::text
