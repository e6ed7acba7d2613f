#pragma once

#include "media/playback_clock.h"
#include "media/time_source.h"

namespace quilmere::media {

// The timing alone, without a song: a clock that runs on a monotonic time source, from where it
// was put, at its rate. It has no end (duration() is 0).
class TimingClock final : public PlaybackClock {
    Q_OBJECT

  public:
    // `time` must outlive the clock.
    explicit TimingClock(const TimeSource& time, QObject* parent = nullptr);

    text::Milliseconds position() const override;
    text::Milliseconds duration() const override { return 0; }
    bool playing() const override { return playing_; }
    double rate() const override { return rate_; }
    void play() override;
    void pause() override;
    void seek(text::Milliseconds position) override;
    void set_rate(double rate) override;

  private:
    // The position now becomes the start from which time is counted.
    void rebase();

    const TimeSource& time_;
    text::Milliseconds start_position_ = 0;
    text::Milliseconds start_time_ = 0;
    double rate_ = 1.0;
    bool playing_ = false;
};

}  // namespace quilmere::media
