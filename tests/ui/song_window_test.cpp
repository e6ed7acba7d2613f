// The song beside the lyrics on the real window, with the real player (the one window test that
// needs it; the others put a clock moved by hand behind the window's clock): a generated WAV
// opened through ファイル → 曲を開く..., its timeline shown, remembered for the lyric file open,
// and a file that is no song refused with the lyrics untouched.

#include <QDockWidget>
#include <QStatusBar>
#include <QtTest>

#include "generated_wav.h"
#include "media/active_clock.h"
#include "ui/editor/editor_pane.h"
#include "ui/window/playback_commands.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

class SongWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    void a_song_opens_beside_its_lyrics_and_opens_with_them_again() {
        const QString lyrics = fresh_->directory.file(QStringLiteral("song.txt"));
        write_file(lyrics, "[00:00:20]一\n[00:00:60]二\n");
        const QString song = fresh_->directory.file(QStringLiteral("tone.wav"));
        QVERIFY(quilmere::testing::write_tone_wav(song.toStdString(), 1.5));
        MainWindow& window = fresh_->show();
        QVERIFY(window.files().open_path(lyrics));
        QVERIFY(!window.commands().close_song->isEnabled());
        fresh_->dialogs->open_answers.push_back(song);
        window.commands().open_song->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.commands().close_song->isEnabled(), 10000);
        QTRY_VERIFY(window.playback().clock().duration() > 900);
        QVERIFY(window.timeline_dock()->isVisible());
        window.close();

        MainWindow& again = fresh_->show();
        QVERIFY(again.files().open_path(lyrics));
        QTRY_VERIFY_WITH_TIMEOUT(again.commands().close_song->isEnabled(), 10000);
        QCOMPARE(again.statusBar()->currentMessage(), QStringLiteral("曲も開きました: tone.wav"));
        again.commands().close_song->trigger();
        QVERIFY(!again.commands().close_song->isEnabled());
    }

    void a_file_that_is_no_song_is_refused() {
        const QString lyrics = fresh_->directory.file(QStringLiteral("not.mp3"));
        write_file(lyrics, "[00:00:20]一\n");
        MainWindow& window = fresh_->show();
        window.input_pane().replace_text(QStringLiteral("kept"));
        fresh_->dialogs->open_answers.push_back(lyrics);
        window.commands().open_song->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!fresh_->dialogs->errors.isEmpty(), 10000);
        QVERIFY(
            fresh_->dialogs->errors.constFirst().startsWith(QStringLiteral("曲を開けません\n")));
        QCOMPARE(window.input_pane().text(), QStringLiteral("kept"));
        QVERIFY(!window.commands().close_song->isEnabled());
    }

  private:
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(SongWindowTest)
#include "song_window_test.moc"
