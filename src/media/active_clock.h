#pragma once

#include <QMetaObject>
#include <QPointer>

#include "media/playback_clock.h"

namespace quilmere::media {

// The clock the views follow, which stands for whichever clock plays now: the song's player
// while a song is open, the timing alone otherwise. The views bind to it once; the window
// changes what stands behind it.
class ActiveClock final : public PlaybackClock {
    Q_OBJECT

  public:
    explicit ActiveClock(PlaybackClock& source, QObject* parent = nullptr);

    // From now on `source` plays, from where the one before stood and as it did.
    void set_source(PlaybackClock& source);
    PlaybackClock& source() const { return *source_; }

    text::Milliseconds position() const override { return source_->position(); }
    text::Milliseconds duration() const override { return source_->duration(); }
    bool playing() const override { return source_->playing(); }
    double rate() const override { return source_->rate(); }
    void play() override { source_->play(); }
    void pause() override { source_->pause(); }
    void seek(text::Milliseconds position) override { source_->seek(position); }
    void set_rate(double rate) override { source_->set_rate(rate); }
    void stop() override { source_->stop(); }

  private:
    void follow(PlaybackClock& source);

    PlaybackClock* source_;
    QMetaObject::Connection signals_[3];
};

}  // namespace quilmere::media
