#include "ui/window/playback_commands.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>

#include "text/lyrics/lines/line_reading.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/karaoke/karaoke_screen.h"
#include "ui/pages/page_marks.h"
#include "ui/session/session.h"
#include "ui/text_bridge.h"
#include "ui/view_settings.h"
#include "ui/window/commands.h"
#include "ui/window/dialogs.h"
#include "ui/window/song_memory.h"
#include "ui/window/sung_line_marker.h"

namespace quilmere::ui {

namespace {

constexpr text::Milliseconds SEEK_STEP = 2000;
constexpr text::Milliseconds LEAD_IN = 1000;  // before the cursor's line

}  // namespace

PlaybackCommands::PlaybackCommands(Session& session, EditorPane& input, EditorPane& output,
                                   const Commands& commands, Dialogs& dialogs, QWidget* window)
    : session_(session),
      input_(input),
      output_(output),
      commands_(commands),
      dialogs_(dialogs),
      window_(window) {
    // 自動整形's output is announced as any change is.
    connect(&session, &Session::output_changed, this, &PlaybackCommands::follow_output);
    connect(&session, &Session::output_form_changed, this, &PlaybackCommands::follow_output);
    commands.close_song->setEnabled(false);
    commands.play_at_full_speed->setChecked(true);
    commands.follow_position->setChecked(
        view_settings()->value(QLatin1String(FOLLOW_POSITION_KEY), true).toBool());
    marker_ = new SungLineMarker(session, input, output, clock_, commands.follow_position, this);
}

PlaybackCommands::~PlaybackCommands() {
    clock_.disconnect();
}

void PlaybackCommands::follow_position() {
    view_settings()->setValue(QLatin1String(FOLLOW_POSITION_KEY),
                              commands_.follow_position->isChecked());
    marker_->mark();
}

void PlaybackCommands::open_song() {
    const QString path = dialogs_.open_file_name(
        window_, QStringLiteral("曲を開く"),
        QStringLiteral("音声ファイル (*.mp3 *.m4a *.aac *.ogg *.opus *.flac *.wav);;"
                       "All Files (*.*)"));
    if (!path.isEmpty()) {
        open_song_path(path);
    }
}

// Made for the first song: the player looks for a sound device, which a user who only formats
// lyrics never needs.
media::SongPlayer& PlaybackCommands::song() {
    if (song_) {
        return *song_;
    }
    song_ = std::make_unique<media::SongPlayer>(time_);
    connect(song_.get(), &media::SongPlayer::opened, this, [this] {
        clock_.set_source(*song_);
        commands_.close_song->setEnabled(true);
        if (!lyrics_path_.isEmpty()) {
            SongMemory::remember(lyrics_path_, song_->path());
        }
        if (reopened_) {
            emit said(
                QStringLiteral("曲も開きました: %1").arg(QFileInfo(song_->path()).fileName()));
        }
        reopened_ = false;
        emit song_changed(song_->path());
    });
    // The lyrics stay as they are, whatever happens to the song.
    const auto no_song = [this](const QString& message) {
        reopened_ = false;
        clock_.set_source(timing_);
        commands_.close_song->setEnabled(false);
        emit song_changed({});
        dialogs_.show_error(window_, message);
    };
    connect(song_.get(), &media::SongPlayer::failed, this, [no_song](const QString& reason) {
        no_song(QStringLiteral("曲を開けません\n%1").arg(reason));
    });
    connect(song_.get(), &media::SongPlayer::lost, this, no_song);
    return *song_;
}

void PlaybackCommands::open_song_path(const QString& path) {
    song().open(QFileInfo(path).absoluteFilePath());
}

void PlaybackCommands::follow_lyrics(const QString& path) {
    lyrics_path_ = QFileInfo(path).absoluteFilePath();
    const QString song = SongMemory::song_for(lyrics_path_);
    if (!song.isEmpty() && (!song_ || song != song_->path()) && QFileInfo::exists(song)) {
        reopened_ = true;
        this->song().open(song);
    }
}

void PlaybackCommands::close_song() {
    if (song_) {
        song_->close();
    }
    clock_.set_source(timing_);
    commands_.close_song->setEnabled(false);
    emit song_changed({});
}

void PlaybackCommands::play_pause() {
    if (clock_.playing()) {
        clock_.pause();
    } else {
        clock_.play();
    }
}

void PlaybackCommands::stop() {
    clock_.stop();
}

void PlaybackCommands::play_from_cursor() {
    // The editor with the focus, or the output where neither has it.
    EditorPane& pane = QApplication::focusWidget() == input_.editor() ? input_ : output_;
    const QString line = pane.editor()->textCursor().block().text();
    const text::TagForm form =
        &pane == &output_ ? session_.output_form() : session_.parameters().tag_form();
    const text::LineReading reading = text::read_line(utf16_view(line), form);
    if (!reading.first) {
        return;
    }
    clock_.seek(std::max<text::Milliseconds>(0, *reading.first - LEAD_IN));
    clock_.play();
}

void PlaybackCommands::back() {
    clock_.seek(std::max<text::Milliseconds>(0, clock_.position() - SEEK_STEP));
}

void PlaybackCommands::forward() {
    clock_.seek(clock_.position() + SEEK_STEP);
}

void PlaybackCommands::set_speed(double rate) {
    clock_.set_rate(rate);
    commands_.play_at_full_speed->setChecked(rate == 1.0);
    commands_.play_at_three_quarters->setChecked(rate == 0.75);
    commands_.play_at_half_speed->setChecked(rate == 0.5);
}

void PlaybackCommands::show_karaoke_screen() {
    if (!screen_) {
        // A window of its own, beside the main window, gone with it.
        screen_ = std::make_unique<KaraokeScreen>(clock_);
        screen_->setWindowTitle(QStringLiteral("カラオケ画面"));
        screen_->resize(960, 540);
    }
    screen_->show();
    follow_output();
    screen_->raise();
    screen_->activateWindow();
}

void PlaybackCommands::follow_output() {
    // The screen reads the whole text: once for each announced change, and only while shown.
    if (screen_ && screen_->isVisible()) {
        screen_->set_min_page(session_.page_marks().min_page());
        screen_->set_text(session_.output_text(), session_.output_form());
    }
}

}  // namespace quilmere::ui
