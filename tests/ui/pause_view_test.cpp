// The timing shown over the editors, on the real main window: the tooltips over the output's
// blank lines and over tagged lines.

#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>

#include "ui/editor_pane.h"
#include "ui/lyric_editor.h"
#include "ui/visible_lines.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// A point in the middle of the shown line that begins text line `number` (1-based).
QPoint point_on_line(const LyricEditor& editor, std::int64_t number) {
    for (const VisibleLine& line : visible_lines(editor)) {
        if (line.number == number) {
            return {40, static_cast<int>(line.top + line.height / 2)};
        }
    }
    qFatal("line %lld is not on screen", static_cast<long long>(number));
}

// Hovers the line as the mouse does: the viewport gets a tooltip event at that point.
QString hover(const LyricEditor& editor, std::int64_t number) {
    // A tip hides after a short delay; the next one is read only once the last has gone.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) {
        qFatal("a tooltip stays up");
    }
    QWidget* viewport = editor.viewport();
    const QPoint at = point_on_line(editor, number);
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Pauses of 3.25, 0.50, 1.00 and 0.10 s. With threshold 2.10 s and interval 2 the formatter
// breaks after the first line (pause) and after the third (count).
const QString LYRIC = QStringLiteral(
    "[00:00:00]一[00:01:00]\n[00:04:25]二\n[00:04:75]三\n[00:05:75]四\n[00:05:85]五");

}  // namespace

class PauseViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    // Each blank line says why it is there, judged on the output as it stands.
    void blank_line_tips_say_why() {
        MainWindow& window = fresh_->show();
        window.set_threshold_var(QStringLiteral("00:02:10"));
        window.set_line_count_var(QStringLiteral("2"));
        window.input_pane().replace_text(LYRIC);
        window.commands().auto_format->trigger();
        LyricEditor& output = *window.output_text();
        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:00:00]一[00:01:00]\n\n[00:04:25]二\n[00:04:75]三\n\n"
                                "[00:05:75]四\n[00:05:85]五"));
        QCOMPARE(hover(output, 2), QStringLiteral("間 3.25 秒（閾値 2.10 秒以上）"));
        QCOMPARE(hover(output, 5), QStringLiteral("2 行ごと"));

        // A blank line typed by hand between 二 and 三 is by hand; the count's blank line is
        // still the formatter's.
        QTextCursor cursor(output.document()->findBlockByNumber(2));
        cursor.movePosition(QTextCursor::EndOfBlock);
        output.setTextCursor(cursor);
        QTest::keyClick(&output, Qt::Key_Return);
        QCOMPARE(hover(output, 4), QStringLiteral("手動"));
        QCOMPARE(hover(output, 6), QStringLiteral("2 行ごと"));

        // The current threshold and interval judge. At 4.00 s and interval 3 the pause no
        // longer breaks and the count falls after 三; at interval 2 it falls after 二, where
        // the typed blank line stands.
        window.set_threshold_var(QStringLiteral("00:04:00"));
        window.set_line_count_var(QStringLiteral("3"));
        QCOMPARE(hover(output, 2), QStringLiteral("手動"));
        QCOMPARE(hover(output, 4), QStringLiteral("手動"));
        QCOMPARE(hover(output, 6), QStringLiteral("3 行ごと"));
        window.set_line_count_var(QStringLiteral("2"));
        QCOMPARE(hover(output, 2), QStringLiteral("手動"));
        QCOMPARE(hover(output, 4), QStringLiteral("2 行ごと"));
        QCOMPARE(hover(output, 6), QStringLiteral("手動"));

        // A threshold that does not parse explains nothing.
        window.set_threshold_var(QStringLiteral("abc"));
        QCOMPARE(hover(output, 2), QString());
    }

    // A tagged line in either editor tells the pause to the next non-blank line.
    void tagged_line_tips_tell_the_pause_after() {
        MainWindow& window = fresh_->show();
        window.set_threshold_var(QStringLiteral("00:02:10"));
        window.input_pane().replace_text(LYRIC + QStringLiteral("\n\n  \n[00:08:20]六\n無"));
        LyricEditor& input = *window.input_text();
        QCOMPARE(hover(input, 1), QStringLiteral("次の行まで 3.25 秒"));
        QCOMPARE(hover(input, 3), QStringLiteral("次の行まで 1.00 秒"));
        QCOMPARE(hover(input, 5), QStringLiteral("次の行まで 2.35 秒"));  // over blank lines
        QCOMPARE(hover(input, 6), QString());  // a blank line of the input explains nothing
        QCOMPARE(hover(input, 8), QString());  // the next line has no tag
        QCOMPARE(hover(input, 9), QString());  // no tag, and the last line
        window.commands().auto_format->trigger();
        QCOMPARE(hover(*window.output_text(), 3), QStringLiteral("次の行まで 0.50 秒"));
    }

  private:
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(PauseViewTest)
#include "pause_view_test.moc"
