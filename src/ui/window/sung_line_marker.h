#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "text/lyrics/timing/timing_model.h"

class QAction;

namespace quilmere::media {
class PlaybackClock;
}

namespace quilmere::ui {

class EditorPane;
class Session;

// While the song plays, the line being sung is on a band of its own in both editors, and, with
// 再生 → 再生位置を追う, the output scrolls to keep it in view. The texts' timing is read once for
// each announced change, and only while it plays.
class SungLineMarker : public QObject {
    Q_OBJECT

  public:
    SungLineMarker(Session& session, EditorPane& input, EditorPane& output,
                   media::PlaybackClock& clock, QAction* follow, QObject* parent);

    // Marks the lines sung now (tests call it instead of waiting for the timer).
    void mark();

  private:
    struct Reading {
        text::TimingRead read;
        bool stale = true;
    };
    void mark_in(EditorPane& pane, Reading& reading, bool output);

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    media::PlaybackClock& clock_;
    QAction* follow_;
    QTimer ticks_;
    Reading input_reading_;
    Reading output_reading_;
};

}  // namespace quilmere::ui
