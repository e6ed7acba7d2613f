// Good pages on the real main window: 閾値を提案 in the chart's dock, ページを均等に分ける in
// ツール, and the page check's marks in the output's gutter with their tooltips, their count,
// the shortest page they go by and 次の問題へ.

#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>

#include "hover_probe.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_panel.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// Three stanzas of four lines: pauses of 0.30 to 0.50 s inside them, 2.80 s and 3.00 s
// between them.
const QString STANZAS = QStringLiteral(
    "[00:00:00]一\n[00:00:40]二\n[00:00:90]三\n[00:01:20]四\n"
    "[00:04:00]五\n[00:04:40]六\n[00:04:90]七\n[00:05:20]八\n"
    "[00:08:20]九\n[00:08:60]十\n[00:09:10]十一\n[00:09:40]十二");

// Each finding once, with the shortest page at 2.00 s: the first page is shown 1.20 s, 三
// starts 0.50 s before 二 ends, and 四's tags run backwards.
const QString FLAWED = QStringLiteral(
    "[00:00:00]一[00:01:00]\n\n"
    "[00:01:20]二[00:03:00]\n"
    "[00:02:50]三[00:04:00]\n\n"
    "[00:06:00]四[00:05:00]\n"
    "[00:07:00]五");
const QString SHORT_1_20 = QStringLiteral("短いページ: 1.20 秒");
const QString OVERLAP_0_50 = QStringLiteral("前の行の終わりより 0.50 秒早く始まります");
const QString OUT_OF_ORDER = QStringLiteral("時刻が逆順です");

// The gutter's marks on screen as "line: tip".
QStringList marks(const MainWindow& window) {
    QStringList shown;
    for (const LineNumberGutter::Mark& mark :
         window.output_pane().line_numbers()->visible_marks()) {
        shown << QStringLiteral("%1: %2").arg(mark.number).arg(mark.tip);
    }
    return shown;
}

// Hovers the output's gutter beside text line `number`, where marks are painted.
QString hover_gutter(const MainWindow& window, std::int64_t number) {
    LineNumberGutter& gutter = *window.output_pane().line_numbers();
    return tip_at(gutter,
                  QPoint(gutter.width() - 4, point_on_line(*window.output_text(), number).y()));
}

// The text line (1-based) that holds the output's cursor.
int cursor_line(const MainWindow& window) {
    return window.output_text()->textCursor().blockNumber() + 1;
}

void put_cursor(LyricEditor& editor, int line, int column) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
    cursor.setPosition(cursor.position() + column);
    editor.setTextCursor(cursor);
}

QSettings preferences() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "quilmere", "quilmere");
}

}  // namespace

class GoodPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    // The suggestion does what a drag does: the entry, the line, the counts, and an untouched
    // output formatted again; the line under the button tells what it found.
    void suggesting_moves_the_threshold_as_a_drag_does() {
        MainWindow& window = show_chart();
        window.parameters().set_line_count_text(QStringLiteral("8"));
        window.parameters().set_threshold_text(QStringLiteral("00:05:00"));
        window.input_pane().replace_text(STANZAS);
        window.commands().auto_format->trigger();
        PausePanel& panel = *window.pause_panel();
        QVERIFY(panel.suggest_button()->isVisible());
        QVERIFY(panel.suggest_button()->toolTip().contains(QStringLiteral("対数")));
        QVERIFY(panel.advice_note()->isHidden());

        QTest::mouseClick(panel.suggest_button(), Qt::LeftButton);
        // Halfway between 0.50 s and 2.80 s on the log scale, 1.183 s, rounded up.
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:01:19"));
        QCOMPARE(window.pause_chart()->threshold(), 119);
        QCOMPARE(window.pause_chart()->counts_text(), QStringLiteral("段落 3 ・ 空行 2"));
        QCOMPARE(panel.advice_note()->text(),
                 QStringLiteral("段落内の間 9 件: 最長 0.50 秒\n段落間の間 2 件: 最短 2.80 秒"));
        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:00:00]一\n[00:00:40]二\n[00:00:90]三\n[00:01:20]四\n\n"
                                "[00:04:00]五\n[00:04:40]六\n[00:04:90]七\n[00:05:20]八\n\n"
                                "[00:08:20]九\n[00:08:60]十\n[00:09:10]十一\n[00:09:40]十二"));

        // An edited output is left alone, as by a drag; the note goes once the input changes and
        // is read again.
        window.parameters().set_threshold_text(QStringLiteral("00:05:00"));
        QTest::keyClicks(window.output_text(), QStringLiteral("x"));
        const QString edited = window.output_pane().text();
        QTest::mouseClick(panel.suggest_button(), Qt::LeftButton);
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:01:19"));
        QCOMPARE(window.output_pane().text(), edited);
        QVERIFY(panel.advice_note()->isVisible());
        QTest::keyClick(window.input_text(), Qt::Key_End);
        QTest::keyClick(window.input_text(), Qt::Key_Space);
        settle(window);
        QVERIFY(panel.advice_note()->isHidden());
    }

    // Where the pauses tell nothing, one line says why and nothing changes.
    void where_it_cannot_tell_it_says_so() {
        QFETCH(QString, input);
        QFETCH(QString, note);
        MainWindow& window = show_chart();
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        window.input_pane().replace_text(input);
        window.commands().auto_format->trigger();
        const QString output = window.output_pane().text();
        QTest::mouseClick(window.pause_panel()->suggest_button(), Qt::LeftButton);
        QLabel& shown = *window.pause_panel()->advice_note();
        QCOMPARE(shown.text(), note);
        // One line across the dock as it first opens.
        QVERIFY(shown.isVisible());
        QVERIFY(shown.fontMetrics().horizontalAdvance(note) <= shown.contentsRect().width());
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:02:10"));
        QCOMPARE(window.output_pane().text(), output);
    }
    // Overlapping lines give pauses below the chart's axis: the note says what the suggestion
    // read, the axis's end, not the raw figure; and the button stays where it was.
    void the_note_says_what_the_suggestion_read() {
        MainWindow& window = show_chart();
        window.input_pane().replace_text(
            QStringLiteral("[00:10:00]a[00:20:00]\n[00:15:00]b[00:25:00]\n[00:20:00]c[00:30:00]\n"
                           "[00:26:00]d[00:27:00]\n[00:34:00]e[00:35:00]\n[00:30:00]f"));
        settle(window);
        PausePanel& panel = *window.pause_panel();
        const QPoint button = panel.suggest_button()->mapTo(&panel, QPoint(0, 0));
        QTest::mouseClick(panel.suggest_button(), Qt::LeftButton);
        QCOMPARE(
            panel.advice_note()->text(),
            QStringLiteral("段落内の間 4 件: 最長 0.05 秒未満\n段落間の間 1 件: 最短 7.00 秒"));
        QVERIFY(panel.advice_note()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(panel.suggest_button()->mapTo(&panel, QPoint(0, 0)), button);
        quilmere::text::ThresholdAdvice long_ones;
        long_ones.suggestion = quilmere::text::ThresholdSuggestion{2000, 2, 3, 1200, 61000};
        QCOMPARE(advice_text(long_ones),
                 QStringLiteral("段落内の間 2 件: 最長 1.20 秒\n段落間の間 3 件: 最短 60 秒以上"));
    }

    void where_it_cannot_tell_it_says_so_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("note");
        QTest::newRow("three pauses")
            << QStringLiteral("[00:00:00]一\n[00:01:00]二\n[00:05:00]三\n[00:06:00]四")
            << QStringLiteral("間が 4 件未満のため、閾値を提案できません");
        QTest::newRow("even pauses")
            << QStringLiteral(
                   "[00:00:00]一\n[00:01:00]二\n[00:02:00]三\n[00:03:00]四\n"
                   "[00:04:00]五\n[00:05:00]六")
            << QStringLiteral("間が二つの群に分かれず、閾値を提案できません");
        QTest::newRow("no tags") << QStringLiteral("一\n二")
                                 << QStringLiteral("間が 4 件未満のため、閾値を提案できません");
    }

    // Off at first; on, the lines between pause breaks are cut into pages within one line of
    // each other, an untouched output follows, the blank lines' tips say so, and the choice is
    // kept.
    void balanced_pages_follow_the_menu_item() {
        MainWindow& window = fresh_->show();
        QAction* item =
            menu_item(window, QStringLiteral("ツール"), QStringLiteral("ページを均等に分ける"));
        QVERIFY(item != nullptr && item->isCheckable());
        QVERIFY(!item->isChecked());
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        window.parameters().set_line_count_text(QStringLiteral("4"));
        // Five lines a second apart, then a pause of 3 s and seven more.
        window.input_pane().replace_text(
            QStringLiteral("[00:00:00]1\n[00:01:00]2\n[00:02:00]3\n[00:03:00]4\n[00:04:00]5\n"
                           "[00:07:00]6\n[00:08:00]7\n[00:09:00]8\n[00:10:00]9\n[00:11:00]10\n"
                           "[00:12:00]11\n[00:13:00]12"));
        window.commands().auto_format->trigger();
        const QString plain = window.output_pane().text();
        QCOMPARE(plain, QStringLiteral("[00:00:00]1\n[00:01:00]2\n[00:02:00]3\n[00:03:00]4\n\n"
                                       "[00:04:00]5\n\n"
                                       "[00:07:00]6\n[00:08:00]7\n[00:09:00]8\n[00:10:00]9\n\n"
                                       "[00:11:00]10\n[00:12:00]11\n[00:13:00]12"));

        item->trigger();
        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:00:00]1\n[00:01:00]2\n[00:02:00]3\n\n"
                                "[00:03:00]4\n[00:04:00]5\n\n"
                                "[00:07:00]6\n[00:08:00]7\n[00:09:00]8\n[00:10:00]9\n\n"
                                "[00:11:00]10\n[00:12:00]11\n[00:13:00]12"));
        QCOMPARE(hover(*window.output_text(), 4), QStringLiteral("均等なページ（4 行まで）"));
        QCOMPARE(hover(*window.output_text(), 7), QStringLiteral("間 3.00 秒（閾値 2.10 秒以上）"));
        QCOMPARE(preferences().value("format/balance_pages").toBool(), true);

        fresh_->window.reset();
        MainWindow& again = fresh_->show();
        QVERIFY(again.commands().toggle_balance_pages->isChecked());
        QVERIFY(again.parameters().balance_pages());
        again.commands().toggle_balance_pages->trigger();
        QCOMPARE(preferences().value("format/balance_pages").toBool(), false);
    }

    // Each finding marks its line in the output's gutter with a tooltip; the dock counts them.
    void findings_mark_their_lines() {
        MainWindow& window = show_chart();
        window.output_pane().replace_text(FLAWED);
        QCOMPARE(marks(window),
                 QStringList({"1: " + SHORT_1_20, "4: " + OVERLAP_0_50, "6: " + OUT_OF_ORDER}));
        QCOMPARE(hover_gutter(window, 1), SHORT_1_20);
        QCOMPARE(hover_gutter(window, 4), OVERLAP_0_50);
        QCOMPARE(hover_gutter(window, 3), QString());
        QCOMPARE(window.pause_panel()->findings_count()->text(), QStringLiteral("問題 3 件"));
        // The mark sits at the gutter's right edge, beside its line.
        LineNumberGutter& gutter = *window.output_pane().line_numbers();
        const LineNumberGutter::Mark first = gutter.visible_marks().front();
        const QRectF area = gutter.mark_area(first.top, first.height);
        QVERIFY(area.right() <= gutter.width() && area.left() > gutter.width() / 2);
        QVERIFY(area.top() >= first.top && area.bottom() <= first.top + first.height);
        // The input is not checked.
        QVERIFY(window.input_pane().line_numbers()->visible_marks().empty());
        window.output_pane().replace_text(QStringLiteral("[00:00:00]一\n[00:03:00]二"));
        QVERIFY(marks(window).isEmpty());
        QCOMPARE(window.pause_panel()->findings_count()->text(), QStringLiteral("問題なし"));
    }

    // Typing, undo and redo in the output check it again as it changes.
    void the_marks_follow_edits() {
        MainWindow& window = fresh_->show();
        window.output_pane().replace_text(FLAWED);
        LyricEditor& output = *window.output_text();
        output.setFocus();

        // 三 from 2.50 s to 3.50 s: it no longer starts before 二 ends.
        put_cursor(output, 4, 5);
        QTest::keyClick(&output, Qt::Key_Delete);
        QTest::keyClicks(&output, QStringLiteral("3"));
        QCOMPARE(output.document()->findBlockByNumber(3).text(),
                 QStringLiteral("[00:03:50]三[00:04:00]"));
        QCOMPARE(marks(window), QStringList({"1: " + SHORT_1_20, "6: " + OUT_OF_ORDER}));

        // A blank line after 二 makes a page of it alone, shown 1.20 s to 3.50 s: long enough.
        put_cursor(output, 3, 21);
        QTest::keyClick(&output, Qt::Key_Return);
        QCOMPARE(marks(window), QStringList({"1: " + SHORT_1_20, "7: " + OUT_OF_ORDER}));
        for (int undo = 0; undo < 10 && window.output_pane().text() != FLAWED; ++undo) {
            QTest::keyClick(&output, Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(window.output_pane().text(), FLAWED);
        QCOMPARE(marks(window),
                 QStringList({"1: " + SHORT_1_20, "4: " + OVERLAP_0_50, "6: " + OUT_OF_ORDER}));

        // 三 at 1.30 s: the page of 二 alone is shown 0.10 s.
        put_cursor(output, 3, 21);
        QTest::keyClick(&output, Qt::Key_Return);
        put_cursor(output, 5, 5);
        QTest::keyClick(&output, Qt::Key_Delete);
        QTest::keyClicks(&output, QStringLiteral("1"));
        put_cursor(output, 5, 7);
        QTest::keyClick(&output, Qt::Key_Delete);
        QTest::keyClicks(&output, QStringLiteral("3"));
        QCOMPARE(output.document()->findBlockByNumber(4).text(),
                 QStringLiteral("[00:01:30]三[00:04:00]"));
        QCOMPARE(marks(window), QStringList({"1: " + SHORT_1_20, "3: 短いページ: 0.10 秒",
                                             "5: 前の行の終わりより 1.70 秒早く始まります",
                                             "7: " + OUT_OF_ORDER}));
    }

    // 次の問題へ (F8, wherever the focus is) puts the output's cursor on the next marked line,
    // after the last one on the first, and gives the output the focus.
    void f8_goes_to_the_next_marked_line() {
        MainWindow& window = fresh_->show();
        QAction* item = menu_item(window, QStringLiteral("ツール"), QStringLiteral("次の問題へ"));
        QCOMPARE(item, window.commands().go_to_next_finding);
        window.output_pane().replace_text(FLAWED);
        put_cursor(*window.output_text(), 1, 3);
        window.input_text()->setFocus();
        QList<int> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
            visited << cursor_line(window);
            QCOMPARE(window.output_text()->textCursor().positionInBlock(), 0);
        }
        QCOMPARE(visited, QList<int>({4, 6, 1, 4}));
        QCOMPARE(QApplication::focusWidget(), window.output_text());
        // With nothing marked it stays where it is.
        window.output_pane().replace_text(QStringLiteral("[00:00:00]一\n[00:03:00]二"));
        put_cursor(*window.output_text(), 2, 2);
        item->trigger();
        QCOMPARE(window.output_text()->textCursor().position(), 14);
    }

    // A marked line's context menu offers its fixes first: each is one undo step, and the
    // marks follow it at once. Tags that run backwards get none.
    void a_marked_lines_menu_offers_its_fixes() {
        MainWindow& window = fresh_->show();
        window.output_pane().replace_text(FLAWED);
        LyricEditor& output = *window.output_text();
        const auto fixes_of_line = [&output](int number) {
            const int position = output.document()->findBlockByNumber(number - 1).position();
            std::unique_ptr<QMenu> menu = output.context_menu_at(position, QPoint(0, 0));
            QList<QAction*> fixes;
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QLatin1String("page_fix")) {
                    fixes << action;
                }
            }
            // At the menu's head.
            if (!fixes.isEmpty() && menu->actions().constFirst() != fixes.constFirst()) {
                fixes.clear();
            }
            QStringList labels;
            for (QAction* action : fixes) {
                labels << action->text();
            }
            return std::pair{std::move(menu), labels};
        };
        QCOMPARE(fixes_of_line(1).second, QStringList{QStringLiteral("次のページとつなげる")});
        QCOMPARE(fixes_of_line(6).second.size(), 0);
        auto [menu, labels] = fixes_of_line(4);
        QCOMPARE(labels, QStringList({QStringLiteral("前の行の終わりを 00:02:50 にする"),
                                      QStringLiteral("この行の始まりを 00:03:00 にする")}));
        menu->actions().at(0)->trigger();
        QCOMPARE(output.document()->findBlockByNumber(2).text(),
                 QStringLiteral("[00:01:20]二[00:02:50]"));
        QCOMPARE(marks(window), QStringList({QStringLiteral("1: %1").arg(SHORT_1_20),
                                             QStringLiteral("6: %1").arg(OUT_OF_ORDER)}));
        output.undo();
        QCOMPARE(window.output_pane().text(), FLAWED);

        // The short first page joined to the next: one page of three lines, no longer short.
        fixes_of_line(1).first->actions().at(0)->trigger();
        QVERIFY(window.output_pane().text().startsWith(
            QStringLiteral("[00:00:00]一[00:01:00]\n[00:01:20]二")));
        QVERIFY(!marks(window).contains(QStringLiteral("1: %1").arg(SHORT_1_20)));
        output.undo();
        QCOMPARE(window.output_pane().text(), FLAWED);
    }

    // The shortest page is set in the dock, read like the threshold and kept; a text that does
    // not parse leaves the last one.
    void the_shortest_page_is_set_in_the_dock() {
        MainWindow& window = show_chart();
        QLineEdit& entry = *window.pause_panel()->min_page_entry();
        QCOMPARE(entry.text(), QStringLiteral("00:02:00"));
        QVERIFY(!preferences().contains("check/min_page"));  // only what the user typed is kept
        window.output_pane().replace_text(FLAWED);
        entry.selectAll();
        QTest::keyClicks(&entry, QStringLiteral("00:01:20"));
        QCOMPARE(marks(window), QStringList({"4: " + OVERLAP_0_50, "6: " + OUT_OF_ORDER}));
        QCOMPARE(window.pause_panel()->findings_count()->text(), QStringLiteral("問題 2 件"));
        entry.setText(QStringLiteral("00:01:21"));
        QCOMPARE(marks(window).size(), 3);
        entry.setText(QStringLiteral("1:21"));
        QCOMPARE(marks(window).size(), 3);
        QCOMPARE(preferences().value("check/min_page").toString(), QStringLiteral("00:01:21"));

        fresh_->window.reset();
        MainWindow& again = show_chart();
        QCOMPARE(again.pause_panel()->min_page_entry()->text(), QStringLiteral("00:01:21"));
        again.output_pane().replace_text(FLAWED);
        QCOMPARE(marks(again).size(), 3);
    }

    // In the LRC form a line ends where its last word tag says, and header lines are no pages.
    void the_lrc_form_is_checked_by_its_rules() {
        MainWindow& window = fresh_->show();
        window.commands().read_lrc_tags->trigger();
        window.output_pane().replace_text(
            QStringLiteral("[ti:歌]\n\n[00:01.00]<00:01.00>一<00:03.00>\n[00:02.25]二\n\n"
                           "[00:04.00]三\n[00:04.50]四"));
        QCOMPARE(marks(window), QStringList({"4: 前の行の終わりより 0.75 秒早く始まります"}));
        window.commands().read_standard_tags->trigger();
        QVERIFY(marks(window).isEmpty());
    }

  private:
    MainWindow& show_chart() {
        MainWindow& window = fresh_->show();
        if (!window.commands().show_pause_chart->isChecked()) {
            window.commands().show_pause_chart->trigger();
        }
        return window;
    }

    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(GoodPagesTest)
#include "good_pages_test.moc"
