#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/waveform.h"

namespace quilmere::media {

// Turns decoded sound into a Waveform: the channels of each frame are mixed to mono (their
// mean) and every millisecond's frames give one peak. Frames are counted from the first, so the
// peaks stand where the samples do, whatever size the decoder's blocks have. Qt-free.
class PeakBuilder {
  public:
    explicit PeakBuilder(int sample_rate);

    // `channels` planes of `frames` samples each.
    void add(const float* const* planes, int channels, std::size_t frames);
    // The peaks so far, the last millisecond's too if it is partly filled.
    Waveform finish();

  private:
    void close_peak();

    int sample_rate_;
    std::int64_t frames_ = 0;
    // The frame at which the current millisecond ends.
    std::int64_t peak_end_ = 0;
    Peak current_{};
    bool current_empty_ = true;
    std::vector<Peak> peaks_;
};

}  // namespace quilmere::media
