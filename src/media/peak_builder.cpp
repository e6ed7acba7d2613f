#include "media/peak_builder.h"

#include <algorithm>

namespace quilmere::media {

namespace {

// The first frame of millisecond `peak`.
std::int64_t peak_start(std::int64_t peak, int sample_rate) {
    return peak * Waveform::MILLISECONDS_PER_PEAK * sample_rate / 1000;
}

}  // namespace

PeakBuilder::PeakBuilder(int sample_rate)
    : sample_rate_(std::max(sample_rate, 1)), peak_end_(peak_start(1, sample_rate_)) {}

void PeakBuilder::add(const float* const* planes, int channels, std::size_t frames) {
    if (channels <= 0) {
        return;
    }
    const float scale = 1.0F / static_cast<float>(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = planes[0][i];
        for (int channel = 1; channel < channels; ++channel) {
            sum += planes[channel][i];
        }
        const float sample = sum * scale;
        if (current_empty_) {
            current_ = {sample, sample};
            current_empty_ = false;
        } else {
            current_.low = std::min(current_.low, sample);
            current_.high = std::max(current_.high, sample);
        }
        if (++frames_ == peak_end_) {
            close_peak();
        }
    }
}

Waveform PeakBuilder::finish() {
    if (!current_empty_) {
        close_peak();
    }
    return Waveform(std::move(peaks_));
}

void PeakBuilder::close_peak() {
    peaks_.push_back(current_);
    current_empty_ = true;
    peak_end_ = peak_start(static_cast<std::int64_t>(peaks_.size()) + 1, sample_rate_);
}

}  // namespace quilmere::media
