#include "ui/pauses/pause_bins.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quilmere::ui {

namespace {

// The pauses of `sorted` in `bin`, under and at or over `threshold`.
std::pair<int, int> split_bin(const std::vector<text::Milliseconds>& sorted, int bin,
                              text::Milliseconds threshold) {
    // A bin's pauses stand together in sorted order: bin_of only grows with the pause.
    const auto first = std::partition_point(sorted.begin(), sorted.end(), [bin](auto pause) {
        return PauseBins::bin_of(pause) < bin;
    });
    const auto last = std::partition_point(first, sorted.end(), [bin](auto pause) {
        return PauseBins::bin_of(pause) == bin;
    });
    const auto above = std::partition_point(first, last, [threshold](auto pause) {
        return pause < threshold;
    });
    return {static_cast<int>(above - first), static_cast<int>(last - above)};
}

}  // namespace

int PauseBins::bin_of(text::Milliseconds pause) {
    const double clamped =
        std::clamp<double>(static_cast<double>(pause) / 10.0, AXIS_START, AXIS_END);
    const double share = std::log(clamped / AXIS_START) / std::log(double{AXIS_END} / AXIS_START);
    return std::min(BINS - 1, static_cast<int>(share * BINS));
}

text::Centiseconds PauseBins::bin_start(int bin) {
    return std::llround(AXIS_START *
                        std::pow(double{AXIS_END} / AXIS_START, static_cast<double>(bin) / BINS));
}

void PauseBins::read(const std::vector<text::FormLinePause>& lines) {
    measured_.clear();
    intervals_.clear();
    for (const text::FormLinePause& line : lines) {
        if (line.pause) {
            (line.interval ? intervals_ : measured_).push_back(*line.pause);
        }
    }
    std::sort(measured_.begin(), measured_.end());
    std::sort(intervals_.begin(), intervals_.end());
}

PauseBins::Bar PauseBins::bar(int bin, text::Centiseconds threshold) const {
    const text::Milliseconds at = text::threshold_milliseconds(threshold);
    const auto [measured_below, measured_above] = split_bin(measured_, bin, at);
    const auto [intervals_below, intervals_above] = split_bin(intervals_, bin, at);
    return {measured_below, measured_above, intervals_below, intervals_above};
}

int PauseBins::highest_bar() const {
    int highest = 1;
    for (int bin = 0; bin < BINS; ++bin) {
        highest = std::max(highest, bar(bin, 0).total());
    }
    return highest;
}

}  // namespace quilmere::ui
