#pragma once

#include <vector>

#include "media/waveform.h"

namespace quilmere::ui {

// A song's waveform as a timeline's pixel columns. Besides the waveform's own peaks of a
// millisecond it keeps peaks of STEP milliseconds, read instead where a column covers
// COARSE_FROM milliseconds or more: a long song seen whole then reads a sixteenth of the peaks,
// its columns' edges off by under a quarter of a column. The columns last asked for are kept,
// so that a repaint in place (a frame while playing) reads no peaks.
class WaveformColumns {
  public:
    static constexpr text::Milliseconds STEP = 16;
    static constexpr double COARSE_FROM = 4 * STEP;

    // `waveform` must outlive its use here, or the next call; null: no song.
    void set_waveform(const media::Waveform* waveform);
    // The peaks of `count` columns of equal width from `from` to `to` (ms); empty without a song.
    const std::vector<media::Peak>& columns(double from, double to, int count);

  private:
    const media::Waveform* waveform_ = nullptr;
    media::Waveform coarse_;
    double from_ = -1;
    double to_ = -1;
    std::vector<media::Peak> columns_;
};

}  // namespace quilmere::ui
