#include "ui/timeline/waveform_columns.h"

#include <algorithm>
#include <cmath>

namespace quilmere::ui {

void WaveformColumns::set_waveform(const media::Waveform* waveform) {
    waveform_ = waveform != nullptr && !waveform->empty() ? waveform : nullptr;
    columns_.clear();
    from_ = to_ = -1;
    std::vector<media::Peak> coarse;
    if (waveform_ != nullptr) {
        const std::vector<media::Peak>& peaks = waveform_->peaks();
        coarse.reserve(peaks.size() / STEP + 1);
        for (std::size_t first = 0; first < peaks.size(); first += STEP) {
            const std::size_t end = std::min(peaks.size(), first + STEP);
            media::Peak peak = peaks[first];
            for (std::size_t i = first + 1; i < end; ++i) {
                peak.low = std::min(peak.low, peaks[i].low);
                peak.high = std::max(peak.high, peaks[i].high);
            }
            coarse.push_back(peak);
        }
    }
    coarse_ = media::Waveform(std::move(coarse));
}

const std::vector<media::Peak>& WaveformColumns::columns(double from, double to, int count) {
    if (waveform_ == nullptr) {
        columns_.clear();
        return columns_;
    }
    if (from == from_ && to == to_ && static_cast<int>(columns_.size()) == count) {
        return columns_;
    }
    from_ = from;
    to_ = to;
    if ((to - from) / std::max(count, 1) >= COARSE_FROM) {
        // In steps: the coarse peaks stand one a step, as the fine ones one a millisecond.
        const double step = static_cast<double>(STEP);
        columns_ = coarse_.columns(std::llround(from / step), std::llround(to / step), count);
    } else {
        columns_ = waveform_->columns(std::llround(from), std::llround(to), count);
    }
    return columns_;
}

}  // namespace quilmere::ui
