#include "media/playback_clock.h"

#include <algorithm>
#include <cmath>

namespace quilmere::media {

void PlaybackClock::stop() {
    pause();
    seek(0);
}

void ManualClock::play() {
    if (!playing_) {
        playing_ = true;
        emit state_changed();
    }
}

void ManualClock::pause() {
    if (playing_) {
        playing_ = false;
        emit state_changed();
    }
}

void ManualClock::seek(text::Milliseconds position) {
    position_ = std::max<text::Milliseconds>(0, position);
    if (duration_ > 0) {
        position_ = std::min(position_, duration_);
    }
    emit jumped(position_);
}

void ManualClock::set_rate(double rate) {
    if (rate != rate_) {
        rate_ = rate;
        emit state_changed();
    }
}

void ManualClock::advance(text::Milliseconds elapsed) {
    if (!playing_) {
        return;
    }
    position_ +=
        static_cast<text::Milliseconds>(std::llround(static_cast<double>(elapsed) * rate_));
    if (duration_ > 0 && position_ >= duration_) {
        position_ = duration_;
        playing_ = false;
        emit state_changed();
    }
}

void ManualClock::set_duration(text::Milliseconds duration) {
    if (duration != duration_) {
        duration_ = duration;
        emit duration_changed(duration_);
    }
}

}  // namespace quilmere::media
