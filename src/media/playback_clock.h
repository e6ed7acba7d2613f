#pragma once

#include <QObject>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::media {

// Where the song is now, as every view of time reads it: the karaoke screen, the timeline, the
// line marked in the editors. A song player, the timing alone on a clock, or a clock that tests
// set by hand all stand behind it, so that only the player itself needs a sound device.
class PlaybackClock : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // The position, in milliseconds from the start; between a player's reports it is carried
    // on smoothly.
    virtual text::Milliseconds position() const = 0;
    // How long the song is; 0 where there is no end (the timing alone).
    virtual text::Milliseconds duration() const = 0;
    virtual bool playing() const = 0;
    // 1.0 is the song's own speed.
    virtual double rate() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    // Moves to `position` (clamped to 0 and, where there is one, the end), playing or not as
    // before.
    virtual void seek(text::Milliseconds position) = 0;
    virtual void set_rate(double rate) = 0;
    // Pauses and goes back to the start (停止).
    virtual void stop();

  signals:
    // It started or stopped playing, changed speed, or ended.
    void state_changed();
    // The position jumped: a seek, or a stop.
    void jumped(text::Milliseconds position);
    // The length became known or changed: a song opened, or one whose length its file does not
    // say (raw AAC) found it while playing.
    void duration_changed(text::Milliseconds duration);
};

// A clock that moves only when told: for tests, and for whatever wants to show a fixed time.
class ManualClock final : public PlaybackClock {
    Q_OBJECT

  public:
    using PlaybackClock::PlaybackClock;

    text::Milliseconds position() const override { return position_; }
    text::Milliseconds duration() const override { return duration_; }
    bool playing() const override { return playing_; }
    double rate() const override { return rate_; }
    void play() override;
    void pause() override;
    void seek(text::Milliseconds position) override;
    void set_rate(double rate) override;

    // Time passes: `elapsed` milliseconds of the wall clock, at the clock's rate while it plays.
    void advance(text::Milliseconds elapsed);
    void set_duration(text::Milliseconds duration);

  private:
    text::Milliseconds position_ = 0;
    text::Milliseconds duration_ = 0;
    bool playing_ = false;
    double rate_ = 1.0;
};

}  // namespace quilmere::media
