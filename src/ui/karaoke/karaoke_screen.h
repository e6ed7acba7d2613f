#pragma once

#include <QTimer>
#include <QWidget>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::media {
class PlaybackClock;
}

namespace quilmere::ui {

class KaraokePreferences;
class KaraokeView;

// The karaoke screen window: the page at the clock's position, in time with it, and a small
// preferences row (colours and font, kept in the preferences). While the clock plays, a
// precise timer at half the screen's refresh interval (8 ms at 60 Hz) asks for a frame, so that
// no refresh goes without one; each frame reads the clock as it is painted.
// Keys: Space plays or pauses, ← / → seek 2 s, PageUp / PageDown go to the previous / next
// page's shown time, F11 toggles full screen (without the preferences), Escape leaves it.
class KaraokeScreen : public QWidget {
    Q_OBJECT

  public:
    explicit KaraokeScreen(media::PlaybackClock& clock, QWidget* parent = nullptr);

    // The text to show, read again at once: the window calls it on every change of the output.
    void set_text(const QString& text, text::TagForm form);
    void set_min_page(text::Milliseconds min_page);

    KaraokeView* view() const { return view_; }
    KaraokePreferences* preferences() const { return preferences_; }
    const QTimer& frame_timer() const { return frame_timer_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void follow_clock();
    void seek_by(text::Milliseconds amount);

    media::PlaybackClock& clock_;
    KaraokeView* view_;
    KaraokePreferences* preferences_;
    QTimer frame_timer_;
};

}  // namespace quilmere::ui
