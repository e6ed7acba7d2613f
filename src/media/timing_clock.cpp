#include "media/timing_clock.h"

#include <algorithm>
#include <cmath>

namespace quilmere::media {

TimingClock::TimingClock(const TimeSource& time, QObject* parent)
    : PlaybackClock(parent), time_(time), start_time_(time.now()) {}

text::Milliseconds TimingClock::position() const {
    if (!playing_) {
        return start_position_;
    }
    const auto elapsed = static_cast<double>(time_.now() - start_time_);
    return start_position_ + static_cast<text::Milliseconds>(std::llround(elapsed * rate_));
}

void TimingClock::play() {
    if (playing_) {
        return;
    }
    start_time_ = time_.now();
    playing_ = true;
    emit state_changed();
}

void TimingClock::pause() {
    if (!playing_) {
        return;
    }
    rebase();
    playing_ = false;
    emit state_changed();
}

void TimingClock::seek(text::Milliseconds position) {
    start_position_ = std::max<text::Milliseconds>(0, position);
    start_time_ = time_.now();
    emit jumped(start_position_);
}

void TimingClock::set_rate(double rate) {
    if (rate == rate_) {
        return;
    }
    rebase();
    rate_ = rate;
    emit state_changed();
}

void TimingClock::rebase() {
    start_position_ = position();
    start_time_ = time_.now();
}

}  // namespace quilmere::media
