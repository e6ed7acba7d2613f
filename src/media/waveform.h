#pragma once

#include <cstddef>
#include <vector>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::media {

// The lowest and the highest sample of a stretch of the song's mono mix, from -1 to 1.
struct Peak {
    float low = 0;
    float high = 0;

    friend bool operator==(const Peak&, const Peak&) = default;
};

// A song's waveform: the peaks of every millisecond of its mono mix. One millisecond per peak
// lets a timeline go from the whole song down to 2 s across 1600 pixels (1.25 ms a column) with
// a peak of its own for nearly every column; five minutes hold 300,000 peaks (2.4 MB).
// Qt-free.
class Waveform {
  public:
    static constexpr text::Milliseconds MILLISECONDS_PER_PEAK = 1;

    Waveform() = default;
    explicit Waveform(std::vector<Peak> peaks) : peaks_(std::move(peaks)) {}

    bool empty() const { return peaks_.empty(); }
    // The length of the decoded sound.
    text::Milliseconds duration() const {
        return static_cast<text::Milliseconds>(peaks_.size()) * MILLISECONDS_PER_PEAK;
    }
    // One peak a millisecond, the first from 0 to 1 ms.
    const std::vector<Peak>& peaks() const { return peaks_; }

    // The peaks of `count` columns of equal width from `from` to `to` (ms): each the lowest and
    // highest of the milliseconds it covers, and at least of the one it starts in. Columns
    // outside the song are silent.
    std::vector<Peak> columns(text::Milliseconds from, text::Milliseconds to, int count) const;

  private:
    std::vector<Peak> peaks_;
};

}  // namespace quilmere::media
