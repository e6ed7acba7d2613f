// The timing shown over the editors, on the real main window: the tooltips over the output's
// blank lines and over tagged lines.

#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include "hover_probe.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/editor/decorations.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"
#include "ui/pauses/pause_bins.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_column.h"
#include "ui/session/format_parameters.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// The threshold entry's form of a time.
QString entry_text(quilmere::text::Centiseconds threshold) {
    return QString::fromStdString(quilmere::text::threshold_text(threshold));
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
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        window.parameters().set_line_count_text(QStringLiteral("2"));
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
        window.parameters().set_threshold_text(QStringLiteral("00:04:00"));
        window.parameters().set_line_count_text(QStringLiteral("3"));
        QCOMPARE(hover(output, 2), QStringLiteral("手動"));
        QCOMPARE(hover(output, 4), QStringLiteral("手動"));
        QCOMPARE(hover(output, 6), QStringLiteral("3 行ごと"));
        window.parameters().set_line_count_text(QStringLiteral("2"));
        QCOMPARE(hover(output, 2), QStringLiteral("手動"));
        QCOMPARE(hover(output, 4), QStringLiteral("2 行ごと"));
        QCOMPARE(hover(output, 6), QStringLiteral("手動"));

        // A threshold that does not parse explains nothing.
        window.parameters().set_threshold_text(QStringLiteral("abc"));
        QCOMPARE(hover(output, 2), QString());
    }

    // A tagged line in either editor tells the pause to the next non-blank line.
    void tagged_line_tips_tell_the_pause_after() {
        MainWindow& window = fresh_->show();
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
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

    // The column beside the line numbers: off at first, the pause after each line, bold from
    // the threshold on, following edits, the threshold and the scroll position.
    void pause_column_shows_the_pause_after_each_line() {
        MainWindow& window = fresh_->show();
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        window.input_pane().replace_text(LYRIC + QStringLiteral("\n\n  \n[00:08:20]六\n無"));
        LyricEditor& input = *window.input_text();
        QAction* item = menu_item(window, QStringLiteral("表示"), QStringLiteral("行間の間を表示"));
        QVERIFY(item != nullptr && item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(PauseColumn::of(input)->isHidden());
        const int text_left = input.viewport()->geometry().left();

        item->trigger();
        QVERIFY(item->isChecked());
        for (EditorPane* pane : window.areas()) {
            QVERIFY(PauseColumn::of(*pane->editor())->isVisible());
        }
        // Between the numbers and the text, which moves right by its width.
        const QRect column = PauseColumn::of(input)->geometry();
        QCOMPARE(column.right() + 1, input.viewport()->geometry().left());
        QCOMPARE(input.gutter()->geometry().right() + 1, column.left());
        QCOMPARE(input.viewport()->geometry().left(), text_left + column.width());

        QCOMPARE(figures(input),
                 QStringList({"1 3.25 bold", "2 0.50", "3 1.00", "4 0.10", "5 2.35 bold"}));
        window.parameters().set_threshold_text(QStringLiteral("00:03:00"));
        QCOMPARE(figures(input),
                 QStringList({"1 3.25 bold", "2 0.50", "3 1.00", "4 0.10", "5 2.35"}));
        window.parameters().set_threshold_text(
            QStringLiteral("3:00"));  // does not parse: nothing bold
        QCOMPARE(figures(input), QStringList({"1 3.25", "2 0.50", "3 1.00", "4 0.10", "5 2.35"}));

        // Deleting the "[" of line 4's tag leaves lines 3 and 4 without a pause after them.
        QTextCursor cursor(input.document()->findBlockByNumber(3));
        input.setTextCursor(cursor);
        QTest::keyClick(&input, Qt::Key_Delete);
        QCOMPARE(figures(input), QStringList({"1 3.25", "2 0.50", "5 2.35"}));
        QVERIFY(PauseColumn::of(*window.output_text())->visible_pauses().empty());
    }

    void pause_column_stays_beside_its_lines_when_scrolled() {
        MainWindow& window = fresh_->show();
        QString lyric;
        for (int i = 0; i < 200; ++i) {
            lyric += QStringLiteral("[%1:%2:00]行\n")
                         .arg(i / 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'));
        }
        window.input_pane().replace_text(lyric);
        window.commands().show_pause_column->trigger();
        LyricEditor& input = *window.input_text();
        input.verticalScrollBar()->setValue(120);
        QCoreApplication::processEvents();
        const auto pauses = PauseColumn::of(input)->visible_pauses();
        const auto numbers = input.gutter()->visible_numbers();
        QVERIFY(!pauses.empty());
        QCOMPARE(pauses.front().number, 121);
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            QCOMPARE(pauses[i].number, numbers[i].number);
            QCOMPARE(pauses[i].baseline, numbers[i].baseline);
            QCOMPARE(pauses[i].pause, 100);
        }
        input.verticalScrollBar()->setValue(121);
        QCoreApplication::processEvents();
        QCOMPARE(PauseColumn::of(input)->visible_pauses().front().number, 122);
        QCOMPARE(PauseColumn::of(input)->visible_pauses().front().baseline,
                 pauses.front().baseline);
    }

    // Off by default; the choice is kept in the user's preferences, never in settings.json.
    void pause_column_state_is_kept_in_qsettings() {
        {
            MainWindow& window = fresh_->show();
            window.commands().show_pause_column->trigger();
            window.commands().exit->trigger();
            fresh_->window.reset();
        }
        QVERIFY(
            !read_file(fresh_->directory.file(QStringLiteral("settings.json"))).contains("pause"));
        MainWindow& again = fresh_->show();
        QVERIFY(again.commands().show_pause_column->isChecked());
        QVERIFY(PauseColumn::of(*again.input_text())->isVisible());
        again.commands().show_pause_column->trigger();
        QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "quilmere", "quilmere")
                     .value("view/pause_column")
                     .toBool(),
                 false);
    }

    // Dragging the threshold line sets the entry as it moves, the counts follow, and letting go
    // re-formats an output that 自動整形 made, as one undo step.
    void dragging_the_line_reformats_an_untouched_output() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 3 ・ 空行 2"));
        const QString formatted = window.output_pane().text();
        QTextDocument& output = *window.output_text()->document();

        const int y = chart.height() / 2;
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(qRound(chart.x_of(210)), y));
        const int target = qRound(chart.x_of(30));
        QTest::mouseMove(&chart, QPoint((qRound(chart.x_of(210)) + target) / 2, y));
        QTest::mouseMove(&chart, QPoint(target, y));
        // Live: the entry in its own form and the counts; the output waits for the release.
        const quilmere::text::Centiseconds dragged = chart.time_at(target);
        QVERIFY(dragged > 25 && dragged < 35);
        QCOMPARE(window.parameters().threshold_text(), entry_text(dragged));
        QVERIFY(window.parameters().threshold_text().startsWith(QStringLiteral("00:00:")));
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 4 ・ 空行 3"));
        QCOMPARE(window.output_pane().text(), formatted);

        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(target, y));
        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:00:00]一[00:01:00]\n\n[00:04:25]二\n\n[00:04:75]三\n\n"
                                "[00:05:75]四\n[00:05:85]五"));
        const QString reformatted = window.output_pane().text();
        // One undo step: one undo gives the earlier output back, one redo the new one.
        output.undo();
        QCOMPARE(window.output_pane().text(), formatted);
        output.redo();
        QCOMPARE(window.output_pane().text(), reformatted);
    }

    void dragging_the_line_leaves_an_edited_output_alone() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        LyricEditor& output = *window.output_text();
        output.moveCursor(QTextCursor::End);
        QTest::keyClick(&output, Qt::Key_X);
        const QString edited = window.output_pane().text();
        QVERIFY(edited.endsWith(QStringLiteral("五x")));

        const int y = chart.height() / 2;
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(qRound(chart.x_of(210)), y));
        QTest::mouseMove(&chart, QPoint(qRound(chart.x_of(30)), y));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(qRound(chart.x_of(30)), y));
        QCOMPARE(window.parameters().threshold_text(), entry_text(chart.threshold()));
        QCOMPARE(window.output_pane().text(), edited);
        // 自動整形 then applies the new value.
        window.commands().auto_format->trigger();
        QCOMPARE(window.output_pane().text().count(QStringLiteral("\n\n")), 3);
    }

    // A press away from the line does not move it.
    void a_press_beside_the_line_does_nothing() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        const int y = chart.height() / 2;
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(qRound(chart.x_of(210)) + 30, y));
        QTest::mouseMove(&chart, QPoint(qRound(chart.x_of(30)), y));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(qRound(chart.x_of(30)), y));
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:02:10"));
        QCOMPARE(chart.threshold(), 210);
    }

    // Typing a threshold or choosing an interval moves the line and the counts; a threshold
    // that does not parse leaves the line where it was.
    void the_line_follows_the_parameters() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        window.threshold_entry()->selectAll();
        QTest::keyClicks(window.threshold_entry(), QStringLiteral("00:00:30"));
        QCOMPARE(chart.threshold(), 30);
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 4 ・ 空行 3"));
        QTest::keyClick(window.threshold_entry(), Qt::Key_X);
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:00:30x"));
        QCOMPARE(chart.threshold(), 30);
        window.parameters().set_threshold_text(QStringLiteral("00:10:00"));
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 3 ・ 空行 2"));
        window.parameters().set_line_count_text(QStringLiteral("4"));
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 2 ・ 空行 1"));
    }

    // Each edit of a parameter, from its field, the code or the chart, is read once and
    // announced once; the fields show every value, and the settings file gets the texts.
    void each_parameter_change_is_announced_once() {
        MainWindow& window = start_chart();
        FormatParameters& parameters = window.parameters();
        QSignalSpy changes(&parameters, &FormatParameters::changed);

        window.threshold_entry()->selectAll();
        QTest::keyClicks(window.threshold_entry(), QStringLiteral("1:2:3"));
        QCOMPARE(parameters.threshold(), 6203);

        changes.clear();
        window.parameters().set_line_count_text(QStringLiteral("7"));
        QCOMPARE(parameters.line_count(), 7);
        QCOMPARE(window.line_count_choice()->currentText(), QStringLiteral("7"));
        QCOMPARE(window.line_count_choice()->currentIndex(), -1);

        changes.clear();
        window.line_count_choice()->setCurrentIndex(1);
        QCOMPARE(window.parameters().line_count_text(), QStringLiteral("3"));
        QCOMPARE(parameters.line_count(), 3);

        changes.clear();
        parameters.set_threshold(30);
        QCOMPARE(window.threshold_entry()->text(), QStringLiteral("00:00:30"));
        QCOMPARE(window.pause_chart()->threshold(), 30);
        parameters.set_threshold_text(QStringLiteral("00:00:30"));

        parameters.set_threshold_text(QStringLiteral("0:0:x"));
        QCOMPARE(parameters.threshold(), std::nullopt);
        QCOMPARE(window.threshold_entry()->text(), QStringLiteral("0:0:x"));
        QCOMPARE(window.pause_chart()->threshold(), 30);
        window.commands().auto_format->trigger();
        QCOMPARE(fresh_->dialogs->errors, QStringList{QStringLiteral("閾値は mm:ss:SS")});
    }

    // An assistive tool finds the chart by name and reads what it paints (the counts and the
    // threshold, or the notice in its place), as it stands after each change.
    void assistive_tools_read_the_chart() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("間の分布"));
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("段落 3 ・ 空行 2、閾値 2.10 秒"));

        window.parameters().set_threshold_text(QStringLiteral("00:00:30"));
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("段落 4 ・ 空行 3、閾値 0.30 秒"));
        window.parameters().set_line_count_text(QStringLiteral("4"));
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("段落 4 ・ 空行 3、閾値 0.30 秒"));
        window.parameters().set_threshold_text(QStringLiteral("00:10:00"));
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("段落 2 ・ 空行 1、閾値 10.00 秒"));

        QTest::keyClick(&chart, Qt::Key_Home);
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("段落 5 ・ 空行 4、閾値 0.05 秒"));

        window.input_pane().replace_text(QStringLiteral("一\n二"));
        settle(window);
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("時間タグがありません"));
    }

    // With the chart focused, Left and Right move the line to the next edge of a bar (the 48
    // bars' edges nearest 2.10 s lie at 2.01 and 2.33 s), Home and End to the axis's ends. Each
    // move does what a drag does: the entry follows and an untouched output is formatted again.
    void keys_move_the_line_as_a_drag_does_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("output");
        const QString by_count = QStringLiteral(
            "[00:00:00]一[00:01:00]\n[00:04:25]二\n\n[00:04:75]三\n[00:05:75]四\n\n[00:05:85]五");
        const QString every_line = QStringLiteral(
            "[00:00:00]一[00:01:00]\n\n[00:04:25]二\n\n[00:04:75]三\n\n[00:05:75]四\n\n"
            "[00:05:85]五");
        const QString as_formatted = QStringLiteral(
            "[00:00:00]一[00:01:00]\n\n[00:04:25]二\n[00:04:75]三\n\n[00:05:75]四\n[00:05:85]五");
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << QStringLiteral("00:02:33")
                               << as_formatted;
        QTest::newRow("left") << QList<int>{Qt::Key_Left} << QStringLiteral("00:02:01")
                              << as_formatted;
        QTest::newRow("left then right: the next edge up")
            << QList<int>{Qt::Key_Left, Qt::Key_Right} << QStringLiteral("00:02:33")
            << as_formatted;
        QTest::newRow("home") << QList<int>{Qt::Key_Home} << QStringLiteral("00:00:05")
                              << every_line;
        QTest::newRow("left at the start stays")
            << QList<int>{Qt::Key_Home, Qt::Key_Left} << QStringLiteral("00:00:05") << every_line;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << QStringLiteral("01:00:00") << by_count;
        QTest::newRow("right at the end stays")
            << QList<int>{Qt::Key_End, Qt::Key_Right} << QStringLiteral("01:00:00") << by_count;
        QTest::newRow("one bar from the start")
            << QList<int>{Qt::Key_Home, Qt::Key_Right} << QStringLiteral("00:00:06") << every_line;
    }
    void keys_move_the_line_as_a_drag_does() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, entry);
        QFETCH(QString, output);
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        QVERIFY(chart.focusPolicy() & Qt::TabFocus);
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(chart.hasFocus());
        for (const int key : keys) {
            QTest::keyClick(&chart, static_cast<Qt::Key>(key));
        }
        QCOMPARE(window.parameters().threshold_text(), entry);
        QCOMPARE(entry_text(chart.threshold()), entry);
        QCOMPARE(window.output_pane().text(), output);
    }

    // Keys leave an edited output alone as a drag does, and move nothing while the chart shows a
    // notice in place of the bars.
    void keys_keep_what_a_drag_keeps() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        LyricEditor& output = *window.output_text();
        output.moveCursor(QTextCursor::End);
        QTest::keyClick(&output, Qt::Key_X);
        const QString edited = window.output_pane().text();
        QTest::keyClick(&chart, Qt::Key_Home);
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:00:05"));
        QCOMPARE(window.output_pane().text(), edited);

        window.input_pane().replace_text(QStringLiteral("一\n二"));
        settle(window);
        QTest::keyClick(&chart, Qt::Key_End);
        QCOMPARE(window.parameters().threshold_text(), QStringLiteral("00:00:05"));
    }

    // Typing in the input updates the chart once the change is announced: when the event loop
    // runs again, or at once when the session settles.
    void the_chart_follows_typing_in_the_input() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        LyricEditor& input = *window.input_text();
        input.moveCursor(QTextCursor::End);
        QTest::keyClick(&input, Qt::Key_Return);
        QTest::keyClicks(&input, QStringLiteral("[00:09:00]"));
        settle(window);
        // 3.15 s after 五: one more pause break.
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 4 ・ 空行 3"));
    }

    void the_chart_says_when_there_are_no_tags() {
        MainWindow& window = start_chart();
        PauseChart& chart = *window.pause_chart();
        QVERIFY(chart.notice().isEmpty());
        window.input_pane().replace_text(QStringLiteral("一\n二"));
        settle(window);
        QCOMPARE(chart.notice(), QStringLiteral("時間タグがありません"));
        window.input_pane().replace_text(QStringLiteral("[00:12.34]一\n[00:15]二"));
        settle(window);
        QVERIFY(chart.notice().startsWith(QStringLiteral("時間タグがありません\n「[00:12.34]」")));
        QVERIFY(chart.notice().contains(QStringLiteral("時間タグとして読みません")));
        window.input_pane().replace_text(QStringLiteral("[00:15]一\n二"));
        settle(window);
        QVERIFY(chart.notice().contains(QStringLiteral("「[00:15]」")));
    }

    // A bar is coloured by the side of the line its pauses are on, also the bar the line
    // crosses: pauses of 2.10 s with the line at 2.05 s, inside their bar, start stanzas.
    void a_bar_takes_the_colour_of_its_side_of_the_line() {
        MainWindow& window = fresh_->show();
        window.commands().show_pause_chart->trigger();
        window.input_pane().replace_text(QStringLiteral("[00:01:00]a\n[00:03:10]b\n[00:05:20]c"));
        window.parameters().set_threshold_text(QStringLiteral("00:02:05"));
        settle(window);
        PauseChart& chart = *window.pause_chart();
        const int bin = PauseBins::bin_of(2100);
        QVERIFY(PauseBins::bin_start(bin) < 205);  // the line stands inside the bar
        const QImage image = chart.grab().toImage();
        const qreal bin_width =
            chart.x_of(PauseChart::AXIS_END) - chart.x_of(PauseChart::AXIS_START);
        const int x =
            qRound(chart.x_of(PauseChart::AXIS_START) + bin_width * (bin + 0.5) / PauseBins::BINS);
        bool over_colour = false;
        for (int y = 0; y < image.height(); ++y) {
            over_colour = over_colour || image.pixelColor(x, y) == BLANK_LINE_COLOR;
            QVERIFY(image.pixelColor(x, y) != QColor(0xb8, 0xb8, 0xb8));
        }
        QVERIFY(over_colour);

        // Split at the line: of 2.05 s and 2.15 s, in one bar, one is under 2.10 s, one over.
        window.input_pane().replace_text(QStringLiteral("[00:01:00]a\n[00:03:05]b\n[00:05:20]c"));
        settle(window);
        PauseBins bins;
        bins.read(window.session().input_pauses()->lines);
        QCOMPARE(PauseBins::bin_of(2050), PauseBins::bin_of(2150));
        const PauseBins::Bar bar = bins.bar(PauseBins::bin_of(2050), 210);
        QCOMPARE(bar.measured_below + bar.measured_above, 2);
        QCOMPARE(bar.measured_below, 1);
        QCOMPARE(bar.measured_above, 1);
    }

    // The dock closes by its own button too; whether it is shown is kept, like its width.
    void the_dock_state_is_kept() {
        MainWindow& window = start_chart();
        QDockWidget& dock = *window.pause_dock();
        QVERIFY(dock.isVisible());
        QCOMPARE(window.dockWidgetArea(&dock), Qt::RightDockWidgetArea);
        QVERIFY(dock.features().testFlag(QDockWidget::DockWidgetClosable));
        window.resizeDocks({&dock}, {300}, Qt::Horizontal);
        QCoreApplication::processEvents();
        const int width = dock.width();
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "quilmere", "quilmere");
        QCOMPARE(settings.value("view/pause_chart").toBool(), true);
        QCOMPARE(settings.value("view/pause_chart_width").toInt(), width);
        fresh_->window.reset();

        MainWindow& again = fresh_->show();
        QVERIFY(again.pause_dock()->isVisible());
        QVERIFY(again.commands().show_pause_chart->isChecked());
        QVERIFY(std::abs(again.pause_dock()->width() - width) <= 2);
        again.pause_dock()->close();
        QVERIFY(!again.commands().show_pause_chart->isChecked());
        settings.sync();
        QCOMPARE(settings.value("view/pause_chart").toBool(), false);
    }

  private:
    // The window with the lyric formatted at 2.10 s, interval 2, and the chart shown.
    MainWindow& start_chart() {
        MainWindow& window = fresh_->show();
        window.resize(1200, 800);
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        window.parameters().set_line_count_text(QStringLiteral("2"));
        window.input_pane().replace_text(LYRIC);
        window.commands().auto_format->trigger();
        QAction* item = menu_item(window, QStringLiteral("表示"), QStringLiteral("間の分布"));
        if (item == nullptr || !item->isCheckable()) {
            qFatal("no checkable 間の分布 item");
        }
        item->trigger();
        QCoreApplication::processEvents();
        return window;
    }

    // "number figure" for each pause on screen, with " bold" where it is bold.
    static QStringList figures(const LyricEditor& editor) {
        QStringList shown;
        for (const PauseColumn::Entry& entry : PauseColumn::of(editor)->visible_pauses()) {
            shown.append(QStringLiteral("%1 %2%3")
                             .arg(entry.number)
                             .arg(QString::fromStdString(quilmere::text::seconds_text(entry.pause)),
                                  entry.reaches ? QStringLiteral(" bold") : QString()));
        }
        return shown;
    }

    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(PauseViewTest)
#include "pause_view_test.moc"
