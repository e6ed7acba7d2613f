#pragma once

#include <cstddef>
#include <vector>

#include "text/lyrics/pauses/pauses.h"

namespace quilmere::ui {

// The chart's bars: the pauses of a text counted in the bins of a logarithmic time axis, the
// pauses measured from the ends of their lines apart from the intervals (from a line's start,
// its end being unknown), and each bar split at a threshold, so that a bar is coloured by the
// side of the threshold its pauses are on, also where the threshold lies inside it.
class PauseBins {
  public:
    // The axis runs from 0.05 s to 60 s; shorter and longer pauses count in the end bins.
    static constexpr text::Centiseconds AXIS_START = 5;
    static constexpr text::Centiseconds AXIS_END = 6000;
    static constexpr int BINS = 48;

    static int bin_of(text::Milliseconds pause);
    static text::Centiseconds bin_start(int bin);

    void read(const std::vector<text::FormLinePause>& lines);

    struct Bar {
        int measured_below = 0;  // under the threshold
        int measured_above = 0;  // at or over it
        int intervals_below = 0;
        int intervals_above = 0;
        int total() const {
            return measured_below + measured_above + intervals_below + intervals_above;
        }
    };
    Bar bar(int bin, text::Centiseconds threshold) const;
    int highest_bar() const;  // the most pauses in one bin, at least 1

    std::size_t pauses() const { return measured_.size() + intervals_.size(); }
    std::size_t intervals() const { return intervals_.size(); }

  private:
    // Sorted, so that a bin, and a threshold inside it, are two binary searches.
    std::vector<text::Milliseconds> measured_;
    std::vector<text::Milliseconds> intervals_;
};

}  // namespace quilmere::ui
