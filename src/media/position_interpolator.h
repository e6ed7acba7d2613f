#pragma once

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::media {

// A player's position between its reports. Qt Multimedia says where the song is about every
// 100 ms, too coarsely for a screen drawn 60 times a second; between two reports the position is
// carried on from the last one at the playing rate, and each report brings it back in line.
// Qt-free: every call takes "now" on a monotonic clock, so tests need no waiting.
//
// - Until the reports show the song moving after a start or a jump, the position holds: a view
//   never runs ahead of a sound that has not started yet.
// - A report near the carried position (within SNAP_DISTANCE) takes the position half way to it,
//   so that the little jitter of reports does not shake the playhead; a report further off (a
//   seek elsewhere, a stall, a late start) is taken as it is.
// - Without reports the position is carried on for at most MAX_CARRY, then holds: a player that
//   stalls does not leave the playhead running off.
class PositionInterpolator {
  public:
    static constexpr text::Milliseconds SNAP_DISTANCE = 100;
    static constexpr text::Milliseconds MAX_CARRY = 300;

    text::Milliseconds position_at(text::Milliseconds now) const;
    bool running() const { return running_; }
    double rate() const { return rate_; }

    // The player reported `position` at `now`.
    void report(text::Milliseconds position, text::Milliseconds now);
    // The player was told to play, from where the position is.
    void start(text::Milliseconds now);
    // The player was told to pause: the position holds where it is.
    void stop(text::Milliseconds now);
    // The player was told to go to `position` (a seek); it holds there until the reports move.
    void jump(text::Milliseconds position, text::Milliseconds now);
    void set_rate(double rate, text::Milliseconds now);

  private:
    // Carries the position on to `now` and takes it as the new anchor.
    void rebase(text::Milliseconds now);

    text::Milliseconds anchor_position_ = 0;
    text::Milliseconds anchor_time_ = 0;
    double rate_ = 1.0;
    bool running_ = false;
    // The reports showed the song moving since the last start or jump.
    bool moving_ = false;
};

}  // namespace quilmere::media
