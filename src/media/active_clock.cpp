#include "media/active_clock.h"

namespace quilmere::media {

ActiveClock::ActiveClock(PlaybackClock& source, QObject* parent)
    : PlaybackClock(parent), source_(&source) {
    follow(source);
}

void ActiveClock::set_source(PlaybackClock& source) {
    if (&source == source_) {
        return;
    }
    const text::Milliseconds at = source_->position();
    const bool was_playing = source_->playing();
    const double rate = source_->rate();
    source_->pause();
    for (const QMetaObject::Connection& connection : signals_) {
        disconnect(connection);
    }
    source_ = &source;
    follow(source);
    source.set_rate(rate);
    source.seek(at);
    if (was_playing) {
        source.play();
    }
    emit duration_changed(source.duration());
    emit state_changed();
    emit jumped(source.position());
}

void ActiveClock::follow(PlaybackClock& source) {
    signals_[0] =
        connect(&source, &PlaybackClock::state_changed, this, &PlaybackClock::state_changed);
    signals_[1] = connect(&source, &PlaybackClock::jumped, this, &PlaybackClock::jumped);
    signals_[2] =
        connect(&source, &PlaybackClock::duration_changed, this, &PlaybackClock::duration_changed);
}

}  // namespace quilmere::media
