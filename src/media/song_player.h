#pragma once

#include <QAudioOutput>
#include <QFileSystemWatcher>
#include <QMediaPlayer>
#include <QString>

#include "media/playback_clock.h"
#include "media/position_interpolator.h"
#include "media/time_source.h"

namespace quilmere::media {

// The song, played through Qt Multimedia, as the clock every view of time reads. Qt reports the
// position about every 100 ms; position() carries it on between reports on a monotonic clock
// (PositionInterpolator), so that a 60 Hz view moves smoothly and in step with the sound.
// Until a song is open, the transport does nothing and the position is 0.
class SongPlayer final : public PlaybackClock {
    Q_OBJECT

  public:
    // `time` must outlive the player.
    explicit SongPlayer(const TimeSource& time, QObject* parent = nullptr);

    // Opens the audio file at `path` in place of the song before; opened() or failed() tells
    // how it went, failed() before this returns when the file is missing or unreadable.
    void open(const QString& path);
    // Closes the song, if any: the player stops and holds no file.
    void close();
    // A song is open and ready to play.
    bool is_open() const { return open_; }
    // The song open or being opened; empty with none.
    QString path() const { return path_; }

    text::Milliseconds position() const override;
    text::Milliseconds duration() const override;
    bool playing() const override { return playing_; }
    double rate() const override { return interpolator_.rate(); }
    void play() override;
    void pause() override;
    void seek(text::Milliseconds position) override;
    void set_rate(double rate) override;

  signals:
    // The song opened; duration() holds its length when its file says it.
    void opened();
    // The song could not be opened: `reason` in the user's words (Japanese). No song is open.
    void failed(const QString& reason);
    // The open song stopped for good: its file was deleted, or it cannot be read on. `reason`
    // in the user's words (Japanese). No song is open any more.
    void lost(const QString& reason);
    // Qt reported `reported` while playing; the carried position was `drift` ms behind it (ahead
    // where negative) just before the report was taken. For measuring how well the position
    // keeps up.
    void resynchronised(text::Milliseconds reported, text::Milliseconds drift);

  private:
    void on_status(QMediaPlayer::MediaStatus status);
    void on_position(qint64 position);
    void on_error(QMediaPlayer::Error error, const QString& text);
    void on_file_changed(const QString& path);
    // Closes the song for `reason`: lost() if it was open, failed() if it was being opened.
    void report_end(const QString& reason);
    // Leaves the player without a song, telling the views what changed.
    void unload();

    const TimeSource& time_;
    QMediaPlayer player_;
    QAudioOutput output_;
    QFileSystemWatcher watcher_;
    PositionInterpolator interpolator_;
    QString path_;
    bool loading_ = false;
    bool open_ = false;
    bool playing_ = false;
};

}  // namespace quilmere::media
