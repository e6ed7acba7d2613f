// The window follows what the user changes: a new interval and a confirmed threshold format an
// untouched output again, as a drag of the chart's line does, and the threshold's meaning stands
// beside its entry.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "hover_probe.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/window/threshold_readout.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// Six lines 0.50 s apart, and one pause of 3.00 s after the fourth.
const QString SONG = QStringLiteral(
    "[00:01:00]一\n[00:01:50]二\n[00:02:00]三\n[00:02:50]四\n"
    "[00:05:50]五\n[00:06:00]六");

}  // namespace

class WindowFollowsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    // 改行間隔 picked: the untouched output is formatted again, one undo step; the blank lines
    // then tell the new interval.
    void a_new_interval_formats_again() {
        MainWindow& window = fresh_->show();
        window.input_pane().replace_text(SONG);
        window.commands().auto_format->trigger();
        const QString by_two = window.output_pane().text();
        QCOMPARE(by_two,
                 QStringLiteral("[00:01:00]一\n[00:01:50]二\n\n[00:02:00]三\n[00:02:50]四\n\n"
                                "[00:05:50]五\n[00:06:00]六"));
        window.line_count_choice()->setCurrentText(QStringLiteral("3"));
        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:01:00]一\n[00:01:50]二\n[00:02:00]三\n\n[00:02:50]四\n\n"
                                "[00:05:50]五\n[00:06:00]六"));
        settle(window);
        QCOMPARE(hover(*window.output_text(), 4), QStringLiteral("3 行ごと"));
        window.output_text()->undo();
        QCOMPARE(window.output_pane().text(), by_two);

        // Edited by hand, the output waits for the next 自動整形.
        QTest::keyClick(window.output_text(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(window.output_text(), Qt::Key_X);
        const QString edited = window.output_pane().text();
        window.line_count_choice()->setCurrentText(QStringLiteral("4"));
        QCOMPARE(window.output_pane().text(), edited);
    }

    // A threshold typed is used once it is confirmed, by Enter or by leaving the entry; a
    // threshold confirmed as it was changes nothing.
    void a_confirmed_threshold_formats_again() {
        MainWindow& window = fresh_->show();
        window.input_pane().replace_text(SONG);
        window.commands().auto_format->trigger();
        const QString formatted = window.output_pane().text();

        QLineEdit* entry = window.threshold_entry();
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("00:00:4"));
        QCOMPARE(window.output_pane().text(), formatted);  // typing alone changes nothing
        QTest::keyClick(entry, Qt::Key_Return);
        const QString every_line = QStringLiteral(
            "[00:01:00]一\n\n[00:01:50]二\n\n[00:02:00]三\n\n[00:02:50]四\n\n"
            "[00:05:50]五\n\n[00:06:00]六");
        QCOMPARE(window.output_pane().text(), every_line);
        // Confirmed again as it was: no new step, so one undo goes back to the first format.
        QTest::keyClick(entry, Qt::Key_Return);
        window.output_text()->undo();
        QCOMPARE(window.output_pane().text(), formatted);
        window.output_text()->redo();
        QCOMPARE(window.output_pane().text(), every_line);

        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("00:02:10"));
        window.input_text()->setFocus();  // leaving the entry confirms it
        QCOMPARE(window.output_pane().text(), formatted);
    }

    // The text as the rules read it, in seconds, or why it does not read.
    void the_threshold_says_what_it_means_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the default") << "00:02:10" << QStringLiteral("= 2.10 秒");
        QTest::newRow("a short field") << "00:03:5" << QStringLiteral("= 3.05 秒");
        QTest::newRow("below zero") << "-01:00:00" << QStringLiteral("= \u221260.00 秒");
        QTest::newRow("malformed") << "3.5" << QStringLiteral("形式が違います");
    }
    void the_threshold_says_what_it_means() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MainWindow& window = fresh_->show();
        window.threshold_entry()->setText(typed);
        QLabel& readout = *window.threshold_readout();
        QCOMPARE(readout.text(), shown);
        QVERIFY(readout.isVisible());
        // The error colour for a text that does not read, the palette's own otherwise.
        const bool error = shown == QStringLiteral("形式が違います");
        QCOMPARE(readout.styleSheet().contains(QStringLiteral("color")), error);
        settle(window);  // laid out again for the new text
        QVERIFY(readout.width() >= readout.fontMetrics().horizontalAdvance(shown));
    }

  private:
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(WindowFollowsTest)
#include "window_follows_test.moc"
