// The peaks of decoded sound: a millisecond a peak from the first frame, the channels mixed to
// their mean, and a timeline's columns from the whole song down to a few milliseconds each.

#include <gtest/gtest.h>

#include <vector>

#include "media/peak_builder.h"
#include "media/waveform.h"

namespace {

using quilmere::media::Peak;
using quilmere::media::PeakBuilder;
using quilmere::media::Waveform;

// Feeds mono `samples` to `builder` in blocks of `block` frames.
void feed(PeakBuilder& builder, const std::vector<float>& samples, std::size_t block) {
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const float* plane = samples.data() + at;
        builder.add(&plane, 1, std::min(block, samples.size() - at));
    }
}

TEST(PeakBuilder, GivesAPeakAMillisecondWhateverTheBlocks) {
    // 8 kHz: eight frames a millisecond; a ramp makes each peak tell its frames.
    std::vector<float> samples(8 * 5 + 3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(i) / 100;
    }
    for (std::size_t block : {1U, 3U, 8U, 1000U}) {
        PeakBuilder builder(8000);
        feed(builder, samples, block);
        const Waveform waveform = builder.finish();
        ASSERT_EQ(waveform.peaks().size(), 6U) << "blocks of " << block;
        EXPECT_EQ(waveform.peaks()[0], (Peak{0.0F, 0.07F}));
        EXPECT_EQ(waveform.peaks()[4], (Peak{0.32F, 0.39F}));
        // The last, partly filled millisecond counts.
        EXPECT_EQ(waveform.peaks()[5], (Peak{0.40F, 0.42F}));
    }
}

TEST(PeakBuilder, KeepsToTheFramesAtARateThatIsNoWholeNumberAMillisecond) {
    // 44.1 kHz: a click at frame 44,100 × 1.5 lands in millisecond 1500 exactly.
    std::vector<float> samples(44100 * 2, 0.0F);
    samples[66150] = 1.0F;
    PeakBuilder builder(44100);
    feed(builder, samples, 1152);
    const Waveform waveform = builder.finish();
    EXPECT_EQ(waveform.duration(), 2000);
    EXPECT_EQ(waveform.peaks()[1500].high, 1.0F);
    EXPECT_EQ(waveform.peaks()[1499].high, 0.0F);
    EXPECT_EQ(waveform.peaks()[1501].high, 0.0F);
}

TEST(PeakBuilder, MixesTheChannelsToTheirMean) {
    const std::vector<float> left = {1.0F, 0.5F, -1.0F, 0.0F};
    const std::vector<float> right = {0.0F, 0.5F, -0.5F, -1.0F};
    const float* planes[] = {left.data(), right.data()};
    PeakBuilder builder(4000);
    builder.add(planes, 2, left.size());
    const Waveform waveform = builder.finish();
    ASSERT_EQ(waveform.peaks().size(), 1U);
    EXPECT_EQ(waveform.peaks()[0], (Peak{-0.75F, 0.5F}));
}

Waveform numbered(int milliseconds) {
    // Millisecond i peaks at ±i/1000, so that a column tells which milliseconds it took.
    std::vector<Peak> peaks;
    for (int i = 0; i < milliseconds; ++i) {
        peaks.push_back({-static_cast<float>(i) / 1000, static_cast<float>(i) / 1000});
    }
    return Waveform(std::move(peaks));
}

TEST(WaveformColumns, EachTakesTheMillisecondsItCovers) {
    const Waveform waveform = numbered(1000);
    const struct {
        const char* what;
        quilmere::text::Milliseconds from, to;
        int count;
        std::vector<Peak> expected;
    } cases[] = {
        {"the whole song in four",
         0,
         1000,
         4,
         {{-0.249F, 0.249F}, {-0.499F, 0.499F}, {-0.749F, 0.749F}, {-0.999F, 0.999F}}},
        // Columns narrower than a millisecond take the one they start in.
        {"2 ms in four",
         10,
         12,
         4,
         {{-0.010F, 0.010F}, {-0.010F, 0.010F}, {-0.011F, 0.011F}, {-0.011F, 0.011F}}},
        {"past the end is silent", 990, 1010, 2, {{-0.999F, 0.999F}, {}}},
        {"before the start is silent", -20, 0, 2, {{}, {}}},
    };
    for (const auto& c : cases) {
        const std::vector<Peak> columns = waveform.columns(c.from, c.to, c.count);
        ASSERT_EQ(columns.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_FLOAT_EQ(columns[i].low, c.expected[i].low) << c.what << ", column " << i;
            EXPECT_FLOAT_EQ(columns[i].high, c.expected[i].high) << c.what << ", column " << i;
        }
    }
}

TEST(WaveformColumns, NoneForAnEmptyRangeOrCount) {
    const Waveform waveform = numbered(100);
    EXPECT_TRUE(waveform.columns(0, 100, 0).empty());
    EXPECT_EQ(waveform.columns(50, 50, 3), std::vector<Peak>(3));
}

}  // namespace
