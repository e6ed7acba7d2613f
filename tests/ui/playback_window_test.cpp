// The 再生 menu and the karaoke screen on the real window, with a clock moved by hand behind the
// window's one clock: the screen shows the output's page at the clock's time and follows its
// edits; the transport's keys move the clock.

#include <QDockWidget>
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "media/playback_clock.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"
#include "ui/karaoke/karaoke_layout.h"
#include "ui/karaoke/karaoke_screen.h"
#include "ui/karaoke/karaoke_view.h"
#include "ui/timeline/timeline_scale.h"
#include "ui/timeline/timeline_view.h"
#include "ui/window/playback_commands.h"
#include "ui/window/timeline_commands.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

const QString SONG = QStringLiteral(
    "[00:01:00]夜[00:01:50]空[00:02:00]に[00:02:40]\n"
    "[00:02:60]星[00:03:00]が[00:03:50]\n"
    "[00:06:00]ひとつ[00:07:00]");

}  // namespace

class PlaybackWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        fresh_ = std::make_unique<FreshWindow>();
        MainWindow& window = fresh_->show();
        window.playback().clock().set_source(clock_);
        window.input_pane().replace_text(SONG);
        window.commands().auto_format->trigger();
    }
    void cleanup() {
        fresh_.reset();
        clock_.pause();
        clock_.seek(0);
    }

    // 表示 → カラオケ画面: the page at the clock's time, 「1 / 2」 then 「2 / 2」; an edit of the
    // output is on the screen once it is announced.
    void the_karaoke_screen_follows_the_clock_and_the_output() {
        MainWindow& window = *fresh_->window;
        QCOMPARE(menu_item(window, QStringLiteral("表示"), QStringLiteral("カラオケ画面")),
                 window.commands().show_karaoke_screen);
        window.commands().show_karaoke_screen->trigger();
        KaraokeScreen* screen = window.playback().karaoke_screen();
        QVERIFY(screen != nullptr && screen->isVisible());
        QCOMPARE(screen->view()->layout_at(1500).page_number, QStringLiteral("1 / 2"));
        QCOMPARE(screen->view()->layout_at(6500).page_number, QStringLiteral("2 / 2"));

        window.output_pane().replace_text(SONG);  // one page of three lines, no blank line
        settle(window);
        QCOMPARE(screen->view()->layout_at(6500).page_number, QStringLiteral("1 / 1"));
        // Space in the screen plays the window's clock.
        QTest::keyClick(screen, Qt::Key_Space);
        QVERIFY(clock_.playing());
    }

    // The transport's keys act wherever the focus is.
    void the_keys_move_the_clock() {
        MainWindow& window = *fresh_->window;
        LyricEditor& output = *window.output_text();
        output.setFocus();
        QTest::keyClick(&output, Qt::Key_F5);
        QVERIFY(clock_.playing());
        QTest::keyClick(&output, Qt::Key_F5);
        QVERIFY(!clock_.playing());

        // F6: from 1.00 s before the first tag of the cursor's line (the output's fourth line,
        // 6.00 s).
        QTextCursor cursor(output.document()->findBlockByNumber(3));
        output.setTextCursor(cursor);
        QTest::keyClick(&output, Qt::Key_F6);
        QCOMPARE(clock_.position(), 5000);
        QVERIFY(clock_.playing());
        QTest::keyClick(&output, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(clock_.position(), 7000);
        QTest::keyClick(&output, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(&output, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(clock_.position(), 3000);
        QTest::keyClick(&output, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(clock_.position(), 0);
        QVERIFY(!clock_.playing());
        QCOMPARE(window.output_pane().text().count(QLatin1Char('\n')), 3);  // nothing typed

        window.commands().play_at_half_speed->trigger();
        QCOMPARE(clock_.rate(), 0.5);
        QVERIFY(window.commands().play_at_half_speed->isChecked());
        QVERIFY(!window.commands().play_at_full_speed->isChecked());
    }

    // 表示 → タイムライン: the output's lines on the time axis, kept as the output is edited;
    // a double-click puts the output's cursor on the line; the position in the output's form.
    void the_timeline_follows_the_output() {
        MainWindow& window = *fresh_->window;
        QVERIFY(!window.timeline_dock()->isVisible());
        window.commands().show_timeline->trigger();
        QVERIFY(window.timeline_dock()->isVisible());
        TimelineView& view = *window.timeline().view();
        QCOMPARE(view.timing().model.lines.size(), std::size_t{3});
        QCOMPARE(view.timing().model.pages.size(), std::size_t{2});
        window.output_pane().replace_text(SONG);
        settle(window);
        QCOMPARE(view.timing().model.pages.size(), std::size_t{1});

        const QRectF third = view.span_rect(2);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, third.center().toPoint());
        QCOMPARE(window.output_text()->textCursor().blockNumber(), 2);

        // A click on the timeline seeks the window's clock; its transport's buttons are the
        // 再生 menu's commands.
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          QPoint(qRound(view.x_of(4000)), view.height() / 2));
        QVERIFY(std::abs(clock_.position() - 4000) <= 50);
        // Ctrl+wheel zooms in around the mouse.
        const double span = view.scale().span();
        const QPointF at(view.x_of(4000), view.height() / 2.0);
        QWheelEvent zoom(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &zoom);
        QVERIFY(view.scale().span() < span);
        QVERIFY(std::abs(view.time_at(at.x()) - 4000) <= 20);
        QToolButton* play = nullptr;
        for (QToolButton* button : window.timeline_dock()->findChildren<QToolButton*>()) {
            if (button->defaultAction() == window.commands().play_pause) {
                play = button;
            }
        }
        QVERIFY(play != nullptr);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(clock_.playing());
        clock_.pause();

        clock_.seek(61500);
        QCOMPARE(window.timeline().position_label()->text(), QStringLiteral("01:01:50"));
        window.commands().read_lrc_tags->trigger();
        clock_.seek(1230);
        QCOMPARE(window.timeline().position_label()->text(), QStringLiteral("00:01.23"));
    }

    // While it plays, the line being sung is on its band in both editors; the output scrolls to
    // it with 再生位置を追う.
    void the_sung_line_is_marked() {
        MainWindow& window = *fresh_->window;
        QVERIFY(window.commands().follow_position->isChecked());
        window.input_pane().replace_text(SONG);
        window.output_pane().replace_text(SONG + QString(QStringLiteral("\n")).repeated(200) +
                                          QStringLiteral("[01:00:00]終わり"));
        settle(window);
        QCOMPARE(window.output_text()->sung_block(), -1);
        clock_.seek(2700);
        clock_.play();
        QCOMPARE(window.input_text()->sung_block(), 1);
        QCOMPARE(window.output_text()->sung_block(), 1);
        clock_.seek(60'500);
        const int last = window.output_text()->document()->blockCount() - 1;
        QCOMPARE(window.output_text()->sung_block(), last);
        const std::vector<VisibleLine> shown = visible_lines(*window.output_text());
        QVERIFY(!shown.empty() && shown.back().block.blockNumber() >= last);
        clock_.stop();
        QCOMPARE(window.output_text()->sung_block(), -1);
    }

  private:
    quilmere::media::ManualClock clock_;
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(PlaybackWindowTest)
#include "playback_window_test.moc"
