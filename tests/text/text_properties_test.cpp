// Seeded random lyric texts through both transforms and the tag search, compared with the
// step-by-step models and checked for the promises every output keeps.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "lyric_generator.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using testdata::LyricGenerator;

class RandomLyrics : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomLyrics, TransformsKeepTheirPromises) {
    LyricGenerator generator(GetParam());
    for (int i = 0; i < 1000; ++i) {
        const std::u32string text = generator.text();
        const Centiseconds threshold = generator.threshold();
        const LineCount line_count = generator.line_count();
        const std::string problem = checks::check_transforms(text, threshold, line_count);
        ASSERT_EQ(problem, "") << "seed " << GetParam() << ", case " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomLyrics, ::testing::Values(1u, 2u, 3u, 20240601u));

// Random code units, lone and paired surrogates among them, near the characters of a tag.
TEST(RandomUtf16, TagSearchCountsCodeUnits) {
    static constexpr std::array<char16_t, 14> UNITS = {u'[',   u']',   u'|',      u':',  u'0',
                                                       u'1',   u'9',   u'\uFF10', u'x',  0xD835,
                                                       0xDFCE, 0xD801, 0xDCA0,    0xDE00};
    LyricGenerator generator(7);
    for (int i = 0; i < 3000; ++i) {
        std::u16string units;
        const std::uint32_t length = generator.below(40);
        for (std::uint32_t k = 0; k < length; ++k) {
            units += generator.pick(UNITS);
        }
        // Complete tags now and then, so that matches are common.
        if (generator.chance(50)) {
            units.insert(generator.below(static_cast<std::uint32_t>(units.size()) + 1),
                         generator.chance(50) ? u"[12:34:56]" : u"[\U0001D7CF|00:00:01]");
        }
        ASSERT_EQ(checks::check_utf16_search(units), "") << "case " << i;
    }
}

}  // namespace
}  // namespace quilmere::text
