#pragma once

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::ui {

// The stretch of time a timeline shows across its width, and how the user moves it: zoomed
// around a point that stays put, scrolled, never narrower than MIN_SPAN nor wider than the
// whole, never out of the whole. Times are milliseconds as doubles, so that a zoom step deep in
// does not round to nothing.
class TimelineScale {
  public:
    // 2 s across the widget at the deepest zoom.
    static constexpr double MIN_SPAN = 2000;

    // Shows the whole of [0, end); an `end` under MIN_SPAN counts as MIN_SPAN.
    void set_whole(text::Milliseconds end);
    void set_width(int width);

    double whole() const { return whole_; }
    double from() const { return from_; }
    double span() const { return span_; }
    double to() const { return from_ + span_; }
    int width() const { return width_; }

    double x_of(double time) const;
    double time_at(double x) const;

    // Narrower by `factor` (over 1 zooms in, under 1 out) with the time at `x` kept at `x`,
    // as far as the bounds allow.
    void zoom(double factor, double x);
    // Later by `fraction` of the span (negative: earlier).
    void scroll(double fraction);
    // Shows [from, to), within the bounds.
    void show(double from, double to);

  private:
    void clamp();

    double whole_ = MIN_SPAN;
    double from_ = 0;
    double span_ = MIN_SPAN;
    int width_ = 1;
};

}  // namespace quilmere::ui
