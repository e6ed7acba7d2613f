#pragma once

#include <QObject>
#include <QString>

#include "media/waveform_decoder.h"

class QDockWidget;
class QLabel;
class QProgressBar;

namespace quilmere::media {
class PlaybackClock;
}

namespace quilmere::ui {

struct Commands;
class EditorPane;
class Session;
class TimelineView;

// 表示 → タイムライン: a dock across the bottom with the transport's line (the position in the
// output's form, the length, the waveform's progress) above the timeline of the output: its
// lines, pages, page turns and findings on the song's waveform, which is decoded once a song,
// off the window's thread. It follows the output as it is edited; a double-click on a line puts
// the output's cursor there. Shown once a song is opened; whether it is shown is kept.
class TimelineCommands : public QObject {
    Q_OBJECT

  public:
    TimelineCommands(Session& session, EditorPane& output, media::PlaybackClock& clock,
                     QDockWidget& dock, const Commands& commands);

    void show_timeline();
    // A song was opened (or closed: an empty path): its waveform is decoded, the dock shown.
    void follow_song(const QString& path);

    TimelineView* view() const { return view_; }
    QLabel* position_label() const { return position_; }

  private:
    void follow_output();
    void follow_blank_lines();
    void show_position();

    Session& session_;
    EditorPane& output_;
    media::PlaybackClock& clock_;
    QDockWidget& dock_;
    const Commands& commands_;
    TimelineView* view_ = nullptr;
    QLabel* position_ = nullptr;
    QProgressBar* progress_ = nullptr;
    media::WaveformDecoder decoder_;
};

}  // namespace quilmere::ui
