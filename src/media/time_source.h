#pragma once

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::media {

// "Now" on a clock that never goes back, in milliseconds from an arbitrary start. The clocks read
// it through this interface so that tests step time by hand instead of waiting for it.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual text::Milliseconds now() const = 0;
};

// Time that passes only when told: for tests.
class SteppedTimeSource final : public TimeSource {
  public:
    text::Milliseconds now() const override { return now_; }
    void step(text::Milliseconds elapsed) { now_ += elapsed; }

  private:
    text::Milliseconds now_ = 0;
};

}  // namespace quilmere::media
