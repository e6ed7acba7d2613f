#pragma once

#include <QElapsedTimer>

#include "media/time_source.h"

namespace quilmere::media {

// The system's monotonic clock, from the moment this object was made.
class MonotonicTimeSource final : public TimeSource {
  public:
    MonotonicTimeSource() { timer_.start(); }
    text::Milliseconds now() const override { return timer_.elapsed(); }

  private:
    QElapsedTimer timer_;
};

}  // namespace quilmere::media
