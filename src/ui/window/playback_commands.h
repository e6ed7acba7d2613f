#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "media/active_clock.h"
#include "media/monotonic_time_source.h"
#include "media/song_player.h"
#include "media/timing_clock.h"

class QAction;
class QWidget;

namespace quilmere::ui {

struct Commands;
class Dialogs;
class EditorPane;
class KaraokeScreen;
class Session;
class SungLineMarker;

// The 再生 menu and the song: the song opened beside the lyrics (ファイル → 曲を開く...), or,
// without one, the timing alone on a clock, both behind the one clock every view of time
// follows; play and pause, stop, play from the cursor's line, seek, the speed; and the karaoke
// screen (表示 → カラオケ画面) in time with it.
class PlaybackCommands : public QObject {
    Q_OBJECT

  public:
    PlaybackCommands(Session& session, EditorPane& input, EditorPane& output,
                     const Commands& commands, Dialogs& dialogs, QWidget* window);
    ~PlaybackCommands() override;

    // What the views follow; tests may put a clock of their own behind it.
    media::ActiveClock& clock() { return clock_; }
    KaraokeScreen* karaoke_screen() const { return screen_.get(); }

    void open_song();
    // Opens the song at `path` beside the lyrics (a dropped file, a remembered song).
    void open_song_path(const QString& path);
    // A lyric file was opened: the song that went with it opens again.
    void follow_lyrics(const QString& path);
    void close_song();
    void play_pause();
    void stop();
    // From 1.00 s before the first tag of the focused editor's cursor line.
    void play_from_cursor();
    void back();
    void forward();
    void play_at_full_speed() { set_speed(1.0); }
    void play_at_three_quarters() { set_speed(0.75); }
    void play_at_half_speed() { set_speed(0.5); }
    void show_karaoke_screen();
    // 再生位置を追う: the output keeps the line being sung in view; on at first, kept.
    void follow_position();

  signals:
    // A song is open from `path` now; empty when none is.
    void song_changed(const QString& path);
    // A line for the status bar.
    void said(const QString& line);

  private:
    void set_speed(double rate);
    media::SongPlayer& song();
    void follow_output();

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    const Commands& commands_;
    Dialogs& dialogs_;
    QWidget* window_;
    media::MonotonicTimeSource time_;
    media::TimingClock timing_{time_};
    std::unique_ptr<media::SongPlayer> song_;  // made for the first song
    media::ActiveClock clock_{timing_};
    std::unique_ptr<KaraokeScreen> screen_;
    SungLineMarker* marker_ = nullptr;
    QString lyrics_path_;    // the lyric file open, which an opened song is remembered with
    bool reopened_ = false;  // the song opening was the lyric file's own
};

}  // namespace quilmere::ui
