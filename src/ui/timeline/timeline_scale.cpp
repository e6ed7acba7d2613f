#include "ui/timeline/timeline_scale.h"

#include <algorithm>

namespace quilmere::ui {

void TimelineScale::set_whole(text::Milliseconds end) {
    const double before = whole_;
    whole_ = std::max(MIN_SPAN, static_cast<double>(end));
    // A view of the whole stays the whole as the text grows or a song comes.
    if (span_ >= before) {
        from_ = 0;
        span_ = whole_;
    }
    clamp();
}

void TimelineScale::set_width(int width) {
    width_ = std::max(1, width);
}

double TimelineScale::x_of(double time) const {
    return (time - from_) / span_ * width_;
}

double TimelineScale::time_at(double x) const {
    return from_ + x / width_ * span_;
}

void TimelineScale::zoom(double factor, double x) {
    if (factor <= 0) {
        return;
    }
    const double anchor = time_at(x);
    const double span = std::clamp(span_ / factor, MIN_SPAN, whole_);
    from_ = anchor - x / width_ * span;
    span_ = span;
    clamp();
}

void TimelineScale::scroll(double fraction) {
    from_ += fraction * span_;
    clamp();
}

void TimelineScale::show(double from, double to) {
    span_ = std::clamp(to - from, MIN_SPAN, whole_);
    from_ = from;
    clamp();
}

void TimelineScale::clamp() {
    span_ = std::clamp(span_, MIN_SPAN, whole_);
    from_ = std::clamp(from_, 0.0, whole_ - span_);
}

}  // namespace quilmere::ui
