#include "media/position_interpolator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quilmere::media {

text::Milliseconds PositionInterpolator::position_at(text::Milliseconds now) const {
    if (!running_ || !moving_) {
        return anchor_position_;
    }
    const text::Milliseconds carried =
        std::clamp<text::Milliseconds>(now - anchor_time_, 0, MAX_CARRY);
    return anchor_position_ +
           static_cast<text::Milliseconds>(std::llround(static_cast<double>(carried) * rate_));
}

void PositionInterpolator::report(text::Milliseconds position, text::Milliseconds now) {
    if (running_ && !moving_) {
        // The first report that differs from where the song stood shows it moving.
        moving_ = position != anchor_position_;
    } else if (running_) {
        const text::Milliseconds carried = position_at(now);
        const text::Milliseconds off = position - carried;
        if (std::llabs(off) < SNAP_DISTANCE) {
            position = carried + off / 2;
        }
    }
    anchor_position_ = position;
    anchor_time_ = now;
}

void PositionInterpolator::start(text::Milliseconds now) {
    if (running_) {
        return;
    }
    anchor_time_ = now;
    running_ = true;
    moving_ = false;
}

void PositionInterpolator::stop(text::Milliseconds now) {
    rebase(now);
    running_ = false;
}

void PositionInterpolator::jump(text::Milliseconds position, text::Milliseconds now) {
    anchor_position_ = position;
    anchor_time_ = now;
    moving_ = false;
}

void PositionInterpolator::set_rate(double rate, text::Milliseconds now) {
    rebase(now);
    rate_ = rate;
}

void PositionInterpolator::rebase(text::Milliseconds now) {
    anchor_position_ = position_at(now);
    anchor_time_ = now;
}

}  // namespace quilmere::media
