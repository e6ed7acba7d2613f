// Seeded random LRC texts through the formatter in both forms, with and without the LRC form's
// two choices, and through the pause measures: the promises every output keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lrc_checks.h"
#include "lyric_generator.h"

namespace quilmere::text {
namespace {

using testdata::LyricGenerator;

class RandomLrc : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomLrc, FormsKeepTheirPromises) {
    LyricGenerator generator(GetParam());
    for (int i = 0; i < 1000; ++i) {
        const std::u32string text = generator.lrc_text();
        // The thresholds of the generator, and thresholds near the LRC texts' pauses.
        const Centiseconds threshold =
            generator.chance(50) ? generator.threshold() : generator.below(400);
        const LineCount line_count = generator.line_count();
        ASSERT_EQ(checks::check_lrc(text, threshold, line_count), "")
            << "seed " << GetParam() << ", case " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomLrc, ::testing::Values(1u, 2u, 3u, 20240601u));

}  // namespace
}  // namespace quilmere::text
