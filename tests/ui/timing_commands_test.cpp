// Moving the times and converting the tag form on the real main window: 時刻をずらす... on the
// selected lines or the whole input, the [offset:] header, 出力を LRC に変換 and
// 出力を標準の形式に変換, each one undo step or, refused, nothing changed; and the dialog itself.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include "text/lyrics/tags/tag_form.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pages/page_marks.h"
#include "ui/session/format_parameters.h"
#include "ui/window/shift_dialog.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;
using quilmere::text::TagForm;

namespace {

const QString STANDARD_INPUT = QStringLiteral(
    "[00:01:00]One\n"
    "[00:02:50]Two[00:03:00]\n"
    "\n"
    "[2|00:04:00]Three\n"
    "[00:05:00]Four");

// The selection from (line, column) to (line, column), lines numbered from 1; the same two
// places give no selection.
void select(LyricEditor* editor, int from_line, int from_column, int to_line, int to_column) {
    // Turns a line and column into the absolute character position that QTextCursor wants. Blocks
    // are numbered from 0, hence the minus one.
    const auto place = [editor](int line, int column) {
        return editor->document()->findBlockByNumber(line - 1).position() + column;
    };
    QTextCursor cursor(editor->document());
    cursor.setPosition(place(from_line, from_column));
    // KeepAnchor leaves the anchor at the first place and moves only the cursor's position, so a
    // first place further down than the second gives an upward selection.
    cursor.setPosition(place(to_line, to_column), QTextCursor::KeepAnchor);
    // The QTextCursor above is a separate object, so the editor shows no selection until it is
    // handed back.
    editor->setTextCursor(cursor);
}

QAction* tools_item(const MainWindow& window, const char* label) {
    QAction* item = menu_item(window, QStringLiteral("ツール"), QString::fromUtf8(label));
    // A missing item aborts the run with its label, so callers can use the returned pointer
    // without a null check.
    if (item == nullptr) {
        qFatal("no ツール item %s", label);
    }
    return item;
}

// One Ctrl+Z in `editor`, as the user presses it.
void undo_in(LyricEditor* editor) {
    // Focus comes first because the menu command, or an earlier step on the other pane, need not
    // have left it in this editor.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
}

}  // namespace

class TimingCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test destroys its own window, often the only one open. Without this, closing it could
    // ask the application to quit while later tests still need the event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        // Runs before each row of a table as well as before each plain test, so texts, undo
        // history, queued answers and recorded messages start empty. The window pointer is null
        // until show() is called.
        fresh_ = std::make_unique<FreshWindow>();
        fresh_->show();
    }
    // QtTest calls this after a failed test too, so a window never outlives the row that made it.
    void cleanup() { fresh_.reset(); }

    // The selected lines move, or every line when nothing is selected; one Ctrl+Z brings the
    // text back.
    void shift_moves_the_selected_lines_data() {
        QTest::addColumn<QList<int>>("selection");  // from line, column, to line, column
        QTest::addColumn<qint64>("shift");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing selected: all")
            << QList<int>{2, 3, 2, 3} << qint64(-350)
            << QStringLiteral(
                   "[00:00:65]One\n[00:02:15]Two[00:02:65]\n\n[2|00:03:65]Three\n"
                   "[00:04:65]Four");
        // The selection covers only part of the first tag, yet the whole line moves: 2.50 becomes
        // 14.50 and the closing tag goes from 3.00 to 15.00.
        QTest::newRow("inside one line")
            << QList<int>{2, 2, 2, 5} << qint64(12000)
            << QStringLiteral(
                   "[00:01:00]One\n[00:14:50]Two[00:15:00]\n\n[2|00:04:00]Three\n"
                   "[00:05:00]Four");
        QTest::newRow("up to the start of a line, which stays")
            << QList<int>{1, 4, 4, 0} << qint64(1500)
            << QStringLiteral(
                   "[00:02:50]One\n[00:04:00]Two[00:04:50]\n\n[2|00:04:00]Three\n"
                   "[00:05:00]Four");
        QTest::newRow("upwards, over a blank line, past a minute")
            << QList<int>{5, 3, 2, 12} << qint64(58000)
            << QStringLiteral(
                   "[00:01:00]One\n[01:00:50]Two[01:01:00]\n\n[2|01:02:00]Three\n"
                   "[01:03:00]Four");
    }
    void shift_moves_the_selected_lines() {
        QFETCH(QList<int>, selection);
        QFETCH(qint64, shift);
        QFETCH(QString, expected);
        MainWindow& window = *fresh_->window;
        window.input_pane().replace_text(STANDARD_INPUT);
        select(window.input_text(), selection[0], selection[1], selection[2], selection[3]);
        // The answer must be queued before the trigger, because the fake takes it during the
        // command, and an empty queue counts as cancel. The false means a plain shift, not the
        // header's offset.
        fresh_->dialogs->shift_answers.push_back(ShiftAnswer{shift, false});

        tools_item(window, "時刻をずらす...")->trigger();

        QCOMPARE(fresh_->dialogs->shift_questions.size(), 1);
        const ShiftQuestion asked = fresh_->dialogs->shift_questions.constFirst();
        QCOMPARE(asked.form, TagForm::standard);
        QCOMPARE(asked.selection, selection[0] != selection[2] || selection[1] != selection[3]);
        QCOMPARE(asked.has_offset, false);
        QCOMPARE(window.input_pane().text(), expected);
        QVERIFY(fresh_->dialogs->errors.isEmpty());
        // The selection still covers the lines it did.
        const QTextCursor cursor = window.input_text()->textCursor();
        // Anchor and position are checked separately, so an upward selection must stay upward.
        // Only the line numbers are compared; the columns may differ.
        QCOMPARE(window.input_text()->document()->findBlock(cursor.anchor()).blockNumber(),
                 selection[0] - 1);
        QCOMPARE(window.input_text()->document()->findBlock(cursor.position()).blockNumber(),
                 selection[2] - 1);

        // A single Ctrl+Z has to restore every moved line. If each line were its own undo step,
        // the others would still be shifted here.
        undo_in(window.input_text());
        QCOMPARE(window.input_pane().text(), STANDARD_INPUT);
    }

    // No answer is queued, so the fake dialog returns nothing, which stands for Cancel.
    void cancelling_the_dialog_changes_nothing() {
        MainWindow& window = *fresh_->window;
        window.input_pane().replace_text(STANDARD_INPUT);
        // Counted after the text is set, so that loading it does not count as a change made by the
        // command.
        const int steps = window.input_text()->document()->availableUndoSteps();
        tools_item(window, "時刻をずらす...")->trigger();
        QCOMPARE(fresh_->dialogs->shift_questions.size(), 1);
        QCOMPARE(window.input_pane().text(), STANDARD_INPUT);
        QCOMPARE(window.input_text()->document()->availableUndoSteps(), steps);
    }

    // A tag that would go below zero: an error box names its line, and the text, its undo
    // history and the output stay as they were.
    void a_refused_shift_changes_nothing() {
        MainWindow& window = *fresh_->window;
        window.input_pane().replace_text(STANDARD_INPUT);
        window.output_pane().replace_text(QStringLiteral("out"));
        const int steps = window.input_text()->document()->availableUndoSteps();
        fresh_->dialogs->shift_answers.push_back(ShiftAnswer{-1010, false});

        tools_item(window, "時刻をずらす...")->trigger();

        QCOMPARE(window.input_pane().text(), STANDARD_INPUT);
        QCOMPARE(window.input_text()->document()->availableUndoSteps(), steps);
        QCOMPARE(window.output_pane().text(), QStringLiteral("out"));
        QCOMPARE(fresh_->dialogs->errors,
                 QStringList{QStringLiteral("時刻をずらせません。入力はそのままです。\n"
                                            "1 行目: 時刻が 0 秒より前になります")});
    }

    // In the LRC form the dialog may apply the text's [offset:] header instead: a positive
    // offset shows the lyrics earlier, and the header line goes.
    void the_offset_header_is_applied_and_removed() {
        MainWindow& window = *fresh_->window;
        // The form comes from the window's parameters, not from the look of the text, so it is set
        // before the command asks its question.
        window.parameters().set_tag_form(TagForm::lrc);
        // The +200 ms is subtracted: 10.00 becomes 9.80 and the inner tag 10.50 becomes 10.30. The
        // last tag has one decimal and keeps that width, 1.5 becoming 1.3.
        const QString input = QStringLiteral(
            "[ti:Song]\n"
            "[offset:+200]\n"
            "[00:10.00]<00:10.50>Hello\n"
            "[00:01.5]World");
        window.input_pane().replace_text(input);
        // With the flag true the amount comes from the header, so the 0 here plays no part in the
        // expected times.
        fresh_->dialogs->shift_answers.push_back(ShiftAnswer{0, true});

        tools_item(window, "時刻をずらす...")->trigger();

        const ShiftQuestion asked = fresh_->dialogs->shift_questions.constFirst();
        QCOMPARE(asked.form, TagForm::lrc);
        QCOMPARE(asked.has_offset, true);
        QCOMPARE(window.input_pane().text(), QStringLiteral("[ti:Song]\n"
                                                            "[00:09.80]<00:10.30>Hello\n"
                                                            "[00:01.3]World"));
        // The header's removal and the new times belong to the same undo step, so one Ctrl+Z
        // brings back both.
        undo_in(window.input_text());
        QCOMPARE(window.input_pane().text(), input);
    }

    void the_offset_choice_needs_a_header() {
        MainWindow& window = *fresh_->window;
        // The LRC form is set so that a false has_offset can come only from the missing header.
        // With no answer queued the command then cancels, and only the question is examined.
        window.parameters().set_tag_form(TagForm::lrc);
        window.input_pane().replace_text(QStringLiteral("[ti:Song]\n[00:10.00]Hello"));
        tools_item(window, "時刻をずらす...")->trigger();
        QCOMPARE(fresh_->dialogs->shift_questions.constFirst().has_offset, false);
    }

    // The same two actions are held across the change of form, so their enabled state must follow
    // set_tag_form at once. Exactly one of them is enabled in each form.
    void each_conversion_is_enabled_in_its_form() {
        MainWindow& window = *fresh_->window;
        QAction* to_lrc = tools_item(window, "出力を LRC に変換");
        QAction* to_standard = tools_item(window, "出力を標準の形式に変換");
        QVERIFY(to_lrc->isEnabled());
        QVERIFY(!to_standard->isEnabled());
        window.parameters().set_tag_form(TagForm::lrc);
        QVERIFY(!to_lrc->isEnabled());
        QVERIFY(to_standard->isEnabled());
    }

    // The output converted as one undo step, the form kept, and what was lost said only when
    // something was.
    void the_output_converts_to_lrc() {
        MainWindow& window = *fresh_->window;
        const QString output = QStringLiteral(
            "[00:01:00]One[00:02:00]\n\n[2|00:03:00]Two\n"
            "[3|01:04:05]Three");
        window.output_pane().replace_text(output);

        tools_item(window, "出力を LRC に変換")->trigger();

        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:01.00]One<00:02.00>\n\n[00:03.00]Two\n[01:04.05]Three"));
        QCOMPARE(window.parameters().tag_form(), TagForm::standard);
        QCOMPARE(fresh_->dialogs->informations,
                 QStringList{QStringLiteral("LRC にない「N|」を 2 個のタグから取り除きました。")});
        undo_in(window.output_text());
        QCOMPARE(window.output_pane().text(), output);

        // Converted, the output is read in the LRC form until the standard form is picked again.
        QCOMPARE(window.session().output_form(), TagForm::lrc);
        window.commands().read_standard_tags->trigger();
        QCOMPARE(window.session().output_form(), TagForm::standard);
        // Without prefixes there is nothing to say.
        window.output_pane().replace_text(QStringLiteral("[00:01:00]One"));
        tools_item(window, "出力を LRC に変換")->trigger();
        QCOMPARE(window.output_pane().text(), QStringLiteral("[00:01.00]One"));
        QCOMPARE(fresh_->dialogs->informations.size(), 1);
    }

    // Converted, the output is read in its new form: its tags, its pauses and its page check
    // (here an overlap) follow, and its label says so; 自動整形 reads it as the window does.
    void a_converted_output_is_read_in_its_new_form() {
        MainWindow& window = *fresh_->window;
        window.commands().show_pause_column->trigger();
        window.input_pane().replace_text(QStringLiteral("[00:01:00]a\n[00:02:00]b"));
        window.output_pane().replace_text(
            QStringLiteral("[00:01:00]a[00:03:00]\n[00:02:50]b[00:04:00]"));
        QCOMPARE(window.page_marks().count(), std::size_t{1});
        tools_item(window, "出力を LRC に変換")->trigger();
        QCOMPARE(window.output_pane().text(),
                 QStringLiteral("[00:01.00]a<00:03.00>\n[00:02.50]b<00:04.00>"));
        QCOMPARE(window.session().output_form(), TagForm::lrc);
        QCOMPARE(window.output_text()->tag_form(), TagForm::lrc);
        QCOMPARE(window.input_text()->tag_form(), TagForm::standard);
        QCOMPARE(window.page_marks().count(), std::size_t{1});
        settle(window);
        QCOMPARE(PauseColumn::of(*window.output_text())->visible_pauses().size(), std::size_t{1});
        QVERIFY(window.output_form_note()->isVisible());
        QCOMPARE(window.output_form_note()->text(),
                 QStringLiteral("（LRC [mm:ss.xx] として読んでいます）"));
        QVERIFY(window.commands().convert_output_to_standard->isEnabled());
        QVERIFY(!window.commands().convert_output_to_lrc->isEnabled());

        window.commands().auto_format->trigger();
        QCOMPARE(window.session().output_form(), TagForm::standard);
        QCOMPARE(window.output_text()->tag_form(), TagForm::standard);
        QVERIFY(window.output_form_note()->isHidden());
        QVERIFY(window.commands().convert_output_to_lrc->isEnabled());
    }

    void the_output_converts_to_the_standard_form_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("said");  // empty: no message
        // Inner angle-bracket tags become square ones in place, and the space before the tag and
        // the blank line both survive.
        QTest::newRow("nothing lost")
            << QStringLiteral("[00:01.00]One <00:01.50>more\n\n[00:03.10]Two")
            << QStringLiteral("[00:01:00]One [00:01:50]more\n\n[00:03:10]Two") << QString();
        // The third decimal is cut, not rounded: 2.999 becomes 2.99, where rounding would give
        // 3.00. 3.500 loses only a zero, so the message counts two tags, not three. The headers go
        // along with the blank line after them, and the offset is reported but not applied to the
        // times.
        QTest::newRow("headers and milliseconds")
            << QStringLiteral(
                   "[ti:Song]\n[offset:-150]\n\n[00:01.005]One\n[00:02.999]Two\n"
                   "[00:03.500]Three")
            << QStringLiteral("[00:01:00]One\n[00:02:99]Two\n[00:03:50]Three")
            << QStringLiteral(
                   "2 個のタグでミリ秒の 3 桁目を切り捨てました。\n"
                   "[offset:-150] の行を取り除きました。時刻には反映していません。");
        // Dropping a zero offset changes no time, so the line is removed without a message.
        QTest::newRow("an offset of zero goes unsaid")
            << QStringLiteral("[offset:0]\n[00:01.00]One") << QStringLiteral("[00:01:00]One")
            << QString();
    }
    void the_output_converts_to_the_standard_form() {
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QFETCH(QString, said);
        MainWindow& window = *fresh_->window;
        window.parameters().set_tag_form(TagForm::lrc);
        window.output_pane().replace_text(output);

        tools_item(window, "出力を標準の形式に変換")->trigger();

        QCOMPARE(window.output_pane().text(), expected);
        QCOMPARE(window.parameters().tag_form(), TagForm::lrc);
        // An empty "said" has to mean an empty list; a list holding one empty string would instead
        // expect a blank message box.
        QCOMPARE(fresh_->dialogs->informations, said.isEmpty() ? QStringList{} : QStringList{said});
        undo_in(window.output_text());
        QCOMPARE(window.output_pane().text(), output);
    }

    void a_refused_conversion_changes_nothing_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("repeat line")
            << QStringLiteral("[00:01.00]One\n\n[00:02.00][00:09.00]Twice")
            << QStringLiteral(
                   "出力を標準の形式に変換できません。出力はそのままです。\n"
                   "3 行目: 繰り返し行は標準の形式にありません。ツール → タグの形式 → "
                   "「繰り返し行を展開する」をオンにして自動整形してから変換してください");
        // The two sides of the limit: 99:59.99 is accepted, and 100:00.00 on the next line is
        // refused.
        QTest::newRow("100 minutes")
            << QStringLiteral("[99:59.99]One\n[100:00.00]Two")
            << QStringLiteral(
                   "出力を標準の形式に変換できません。出力はそのままです。\n"
                   "2 行目: 100 分以上の時刻は標準の形式で書けません");
    }
    void a_refused_conversion_changes_nothing() {
        QFETCH(QString, output);
        QFETCH(QString, error);
        MainWindow& window = *fresh_->window;
        window.parameters().set_tag_form(TagForm::lrc);
        window.output_pane().replace_text(output);
        // Compared again after the command, because an edit that put the same text back would pass
        // the text check but add an undo step.
        const int steps = window.output_text()->document()->availableUndoSteps();

        tools_item(window, "出力を標準の形式に変換")->trigger();

        QCOMPARE(window.output_pane().text(), output);
        QCOMPARE(window.output_text()->document()->availableUndoSteps(), steps);
        QCOMPARE(fresh_->dialogs->errors, QStringList{error});
        QVERIFY(fresh_->dialogs->informations.isEmpty());
    }

    // Many refusing lines: the first ten are named, the rest counted.
    void a_long_refusal_names_the_first_lines() {
        MainWindow& window = *fresh_->window;
        QStringList lines;
        for (int i = 0; i < 12; ++i) {
            lines.append(QStringLiteral("[00:00:0%1]x").arg(i % 10));
        }
        window.input_pane().replace_text(lines.join(QLatin1Char('\n')));
        fresh_->dialogs->shift_answers.push_back(ShiftAnswer{-100, false});
        tools_item(window, "時刻をずらす...")->trigger();
        const QStringList said = fresh_->dialogs->errors.constFirst().split(QLatin1Char('\n'));
        // One heading, ten named lines and one closing count. That this equals the number of input
        // lines is a coincidence.
        QCOMPARE(said.size(), 12);
        QCOMPARE(said[1], QStringLiteral("1 行目: 時刻が 0 秒より前になります"));
        QCOMPARE(said[10], QStringLiteral("10 行目: 時刻が 0 秒より前になります"));
        // Twelve refusing lines less the ten named leaves two.
        QCOMPARE(said[11], QStringLiteral("ほか 2 行"));
    }

    // The dialog itself: OK only for a number of the form's decimals, the check box only in
    // the LRC form and only with a header, and what it answers.
    void the_dialog_reads_the_number_data() {
        // The form travels through the table as an int and is cast back when the dialog is built.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("typed");
        // The marker works only while no row expects a shift of -1 ms; typing -0.001 in the LRC
        // form would collide with it.
        QTest::addColumn<qint64>("expected");  // -1: OK disabled
        const auto standard = static_cast<int>(TagForm::standard);
        const auto lrc = static_cast<int>(TagForm::lrc);
        QTest::newRow("negative") << standard << QStringLiteral("-0.35") << qint64(-350);
        QTest::newRow("negative, LRC") << lrc << QStringLiteral("-0.355") << qint64(-355);
        QTest::newRow("plus sign") << standard << QStringLiteral("+12") << qint64(12000);
        QTest::newRow("one decimal") << standard << QStringLiteral("1.5") << qint64(1500);
        // Too many decimals disable OK instead of being rounded. The same text is accepted in the
        // LRC form two rows down, which takes three.
        QTest::newRow("three decimals, standard")
            << standard << QStringLiteral("1.234") << qint64(-1);
        QTest::newRow("three decimals, LRC") << lrc << QStringLiteral("1.234") << qint64(1234);
        QTest::newRow("four decimals, LRC") << lrc << QStringLiteral("1.2345") << qint64(-1);
        // No key is pressed here, so this row checks the state in which the dialog opens.
        QTest::newRow("empty") << standard << QString() << qint64(-1);
        QTest::newRow("words") << lrc << QStringLiteral("abc") << qint64(-1);
    }
    void the_dialog_reads_the_number() {
        QFETCH(int, form);
        QFETCH(QString, typed);
        QFETCH(qint64, expected);
        ShiftDialog dialog({static_cast<TagForm>(form), false, false});
        dialog.show();
        // The dialog must be on screen before the simulated keys are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Typed one key at a time, so the field passes through unfinished states such as "-" and
        // "-0." before its final text is judged.
        QTest::keyClicks(dialog.seconds_field(), typed);
        QCOMPARE(dialog.ok_button()->isEnabled(), expected != -1);
        // The answer is dereferenced only when OK should be enabled, since it is an optional and a
        // disabled OK promises no value.
        if (expected != -1) {
            QCOMPARE(static_cast<qint64>(dialog.answer()->shift), expected);
            QVERIFY(!dialog.answer()->apply_offset);
        }
    }

    void the_dialog_offers_the_header_in_the_lrc_form_only() {
        // In the standard form the check box does not exist at all, even with a header, so its
        // accessor returns null. In the LRC form without a header it exists but is disabled, so
        // callers must tell the two cases apart.
        ShiftDialog standard({TagForm::standard, false, true});
        QVERIFY(standard.offset_box() == nullptr);
        ShiftDialog without({TagForm::lrc, false, false});
        QVERIFY(!without.offset_box()->isEnabled());

        ShiftDialog with({TagForm::lrc, true, true});
        QVERIFY(with.offset_box()->isEnabled());
        // With the number empty and the box unticked there is nothing to apply yet.
        QVERIFY(!with.ok_button()->isEnabled());
        with.show();
        QVERIFY(QTest::qWaitForWindowExposed(&with));
        QTest::mouseClick(with.offset_box(), Qt::LeftButton);
        QVERIFY(with.offset_box()->isChecked());
        QVERIFY(with.ok_button()->isEnabled());
        // The two choices exclude each other: ticking the box locks the number field, and OK
        // becomes enabled without any number typed.
        QVERIFY(!with.seconds_field()->isEnabled());
        QVERIFY(with.answer()->apply_offset);
    }

  private:
    // Set by init and emptied by cleanup, so it is valid only inside a test function.
    std::unique_ptr<FreshWindow> fresh_;
};

// Builds the main function with a QApplication, which the widgets need. The moc include after it
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TimingCommandsTest)
#include "timing_commands_test.moc"
