#include "media/song_player.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>

#include "files/failure_reason.h"

namespace quilmere::media {

SongPlayer::SongPlayer(const TimeSource& time, QObject* parent)
    : PlaybackClock(parent), time_(time) {
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &SongPlayer::on_status);
    connect(&player_, &QMediaPlayer::positionChanged, this, &SongPlayer::on_position);
    connect(&player_, &QMediaPlayer::errorOccurred, this, &SongPlayer::on_error);
    connect(&player_, &QMediaPlayer::durationChanged, this,
            [this](qint64 duration) { emit duration_changed(duration); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SongPlayer::on_file_changed);
}

void SongPlayer::open(const QString& path) {
    close();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        // The common reasons in the same words as for the lyric files.
        const int error = !file.exists() ? ENOENT : file.isDir() ? EISDIR : EACCES;
        emit failed(files::failure_reason(files::FileAction::read, error));
        return;
    }
    path_ = path;
    loading_ = true;
    watcher_.addPath(path);
    player_.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void SongPlayer::close() {
    if (path_.isEmpty()) {
        return;
    }
    watcher_.removePath(path_);
    path_.clear();
    unload();
}

text::Milliseconds SongPlayer::position() const {
    const text::Milliseconds position =
        std::max<text::Milliseconds>(0, interpolator_.position_at(time_.now()));
    const text::Milliseconds end = duration();
    return end > 0 ? std::min(position, end) : position;
}

text::Milliseconds SongPlayer::duration() const {
    return open_ ? player_.duration() : 0;
}

void SongPlayer::play() {
    if (!open_ || playing_) {
        return;
    }
    player_.play();
    interpolator_.start(time_.now());
    playing_ = true;
    emit state_changed();
}

void SongPlayer::pause() {
    if (!playing_) {
        return;
    }
    player_.pause();
    interpolator_.stop(time_.now());
    playing_ = false;
    emit state_changed();
}

void SongPlayer::seek(text::Milliseconds position) {
    if (!open_) {
        return;
    }
    position = std::max<text::Milliseconds>(0, position);
    if (duration() > 0) {
        position = std::min(position, duration());
    }
    player_.setPosition(position);
    interpolator_.jump(position, time_.now());
    emit jumped(position);
}

void SongPlayer::set_rate(double rate) {
    if (rate == interpolator_.rate()) {
        return;
    }
    player_.setPlaybackRate(rate);
    interpolator_.set_rate(rate, time_.now());
    emit state_changed();
}

void SongPlayer::on_status(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::LoadedMedia && loading_) {
        loading_ = false;
        open_ = true;
        player_.setPlaybackRate(interpolator_.rate());
        emit duration_changed(duration());
        emit opened();
    } else if (status == QMediaPlayer::EndOfMedia && playing_) {
        interpolator_.stop(time_.now());
        interpolator_.jump(duration(), time_.now());
        playing_ = false;
        emit state_changed();
    }
}

void SongPlayer::on_position(qint64 position) {
    if (!open_) {
        return;
    }
    const text::Milliseconds now = time_.now();
    const text::Milliseconds drift = position - interpolator_.position_at(now);
    interpolator_.report(position, now);
    if (playing_) {
        emit resynchronised(position, drift);
    }
}

void SongPlayer::on_error(QMediaPlayer::Error error, const QString& text) {
    if (path_.isEmpty() || error == QMediaPlayer::NoError) {
        return;
    }
    const QString detail = text.isEmpty() ? QString() : QStringLiteral("（%1）").arg(text);
    const QString reason = error == QMediaPlayer::FormatError
                               ? QStringLiteral("音声として読めません%1。").arg(detail)
                               : QStringLiteral("曲を読めません%1。").arg(detail);
    report_end(reason);
}

void SongPlayer::on_file_changed(const QString& path) {
    if (path != path_) {
        return;
    }
    if (QFileInfo::exists(path)) {
        // Replaced by a save through a new file: the watch went with the old one.
        watcher_.addPath(path);
        return;
    }
    report_end(QStringLiteral("曲のファイルが削除されました。"));
}

void SongPlayer::report_end(const QString& reason) {
    const bool was_open = open_;
    close();
    if (was_open) {
        emit lost(reason);
    } else {
        emit failed(reason);
    }
}

void SongPlayer::unload() {
    const bool was_playing = playing_;
    loading_ = false;
    open_ = false;
    playing_ = false;
    player_.stop();
    player_.setSource(QUrl());
    interpolator_.stop(time_.now());
    interpolator_.jump(0, time_.now());
    if (was_playing) {
        emit state_changed();
    }
    emit jumped(0);
}

}  // namespace quilmere::media
