// The editing commands, text files, menus and window shortcuts on the real main window: each
// command through its button, its menu item and its key, with the focus in different widgets.

#include <sys/resource.h>
#include <sys/stat.h>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <csignal>
#include <functional>
#include <optional>

#include "../support/other_user.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

void put_cursor_on_line(QPlainTextEdit* editor, int line) {
    QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
    editor->setTextCursor(cursor);
}

// Where the keyboard focus stands when a shortcut is pressed.
enum class Focus { input, output, threshold, button };

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Tests close or destroy the only window again and again. By default Qt would then ask the
    // application to quit, which could disturb the event loops of later tests.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        // The folder comes first because the window keeps its settings.json there, so each test
        // starts without settings saved by another.
        directory_ = std::make_unique<ScopedWorkingDirectory>();
        dialogs_ = std::make_shared<FakeDialogs>();
        window_ = show_window(dialogs_);
    }
    void cleanup() {
        // The window goes before the folder, the reverse of init(), so it never outlives the place
        // where it saves its settings.
        window_.reset();
        directory_.reset();
    }

    void menus_hold_their_items_in_order() {
        const QStringList expected{
            "ファイル: 開く...\tCtrl+O | 文字コードを指定して開く... | 最近使ったファイル | - | "
            "名前を付けて保存...\tCtrl+S | 書き出し | - | 曲を開く... | 曲を閉じる | - | 終了\tAlt+F4",
            "編集: 元に戻す\tCtrl+Z | やり直す\tCtrl+Y | - | クリア",
            "ツール: 自動整形\tCtrl+D | - | 手動空行挿入\tCtrl+Enter | 手動空行削除 | 全空行削除"
            " | - | タグの形式 | - | 時刻をずらす... | 出力を LRC に変換 | 出力を標準の形式に変換"
            " | - | ページを均等に分ける | @ 行を歌詞と分ける | 次の問題へ\tF8",
            "表示: 行間の間を表示 | 間の分布 | タイムライン | カラオケ画面",
            "再生: 再生 / 一時停止\tF5 | 停止\tShift+F5 | カーソルの行から再生\tF6 | - | "
            "2 秒戻る\tAlt+← | 2 秒進む\tAlt+→ | - | 速さ 1.0× | 速さ 0.75× | 速さ 0.5× | - | "
            "再生位置を追う",
            "ヘルプ: Read Me | - | バージョン情報"};
        QStringList menus;
        for (QAction* top : window_->menuBar()->actions()) {
            QStringList items;
            for (QAction* item : top->menu()->actions()) {
                items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
            }
            menus.append(top->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | ")));
            QVERIFY(!top->menu()->isTearOffEnabled());
        }
        QCOMPARE(menus, expected);
    }

    // Each command is one action: its menu item, its button and each of its keys trigger that
    // action once, and no other action carries its label or its keys.
    // The guide names every menu and every item of it, as the menus say them, so that it grows
    // with them.
    void the_guide_names_every_menu_item() {
        QFile file(QStringLiteral(QUILMERE_GUIDE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(file.readAll());
        QStringList missing;
        std::function<void(const QMenu&)> visit = [&](const QMenu& menu) {
            if (!guide.contains(menu.title())) {
                missing << menu.title();
            }
            // 最近使ったファイル lists paths, which no guide can name.
            if (menu.title() == QStringLiteral("最近使ったファイル")) {
                return;
            }
            for (const QAction* item : menu.actions()) {
                if (item->menu() != nullptr) {
                    visit(*item->menu());
                } else if (!item->isSeparator()) {
                    const QString text = item->text().section(QLatin1Char('\t'), 0, 0);
                    if (!guide.contains(text)) {
                        missing << text;
                    }
                }
            }
        };
        for (const QAction* top : window_->menuBar()->actions()) {
            QVERIFY(top->menu() != nullptr);
            visit(*top->menu());
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void each_command_is_one_action_data() {
        QTest::addColumn<QString>("menu");  // empty: no menu item
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("button");  // empty: no button
        QTest::addColumn<QList<QKeySequence>>("keys");
        const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
        const QKeySequence keypad_enter(
            QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter));
        const auto row = [](const char* name, const char* menu, const char* label,
                            const char* button, const QList<QKeySequence>& keys) {
            QTest::newRow(name) << QString::fromUtf8(menu) << QString::fromUtf8(label)
                                << QString::fromUtf8(button) << keys;
        };
        row("open", "ファイル", "開く...", "", {ctrl(Qt::Key_O)});
        row("open with encoding", "ファイル", "文字コードを指定して開く...", "", {});
        row("save", "ファイル", "名前を付けて保存...", "保存", {ctrl(Qt::Key_S)});
        row("exit", "ファイル", "終了", "", {});
        row("undo", "編集", "元に戻す", "", {ctrl(Qt::Key_Z)});
        row("redo", "編集", "やり直す", "", {ctrl(Qt::Key_Y)});
        row("clear", "編集", "クリア", "クリア", {});
        row("format", "ツール", "自動整形", "自動整形", {ctrl(Qt::Key_D)});
        row("insert", "ツール", "手動空行挿入", "手動空行挿入",
            {ctrl(Qt::Key_Return), keypad_enter});
        row("remove", "ツール", "手動空行削除", "手動空行削除", {});
        row("remove all", "ツール", "全空行削除", "全空行削除", {});
        row("shift times", "ツール", "時刻をずらす...", "", {});
        row("convert to LRC", "ツール", "出力を LRC に変換", "", {});
        row("convert to standard", "ツール", "出力を標準の形式に変換", "", {});
        row("balance pages", "ツール", "ページを均等に分ける", "", {});
        row("at lines apart", "ツール", "@ 行を歌詞と分ける", "", {});
        row("next finding", "ツール", "次の問題へ", "", {QKeySequence(Qt::Key_F8)});
        row("read me", "ヘルプ", "Read Me", "", {});
        row("about", "ヘルプ", "バージョン情報", "", {});
        row("copy", "", "コピー", "コピー", {});
        row("reset", "", "デフォルトに戻す", "デフォルトに戻す", {});
    }
    void each_command_is_one_action() {
        QFETCH(QString, menu);
        QFETCH(QString, label);
        QFETCH(QString, button);
        QFETCH(QList<QKeySequence>, keys);
        QList<QAction*> labelled;
        for (QAction* action : window_->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == label) {
                labelled.append(action);
            }
        }
        QCOMPARE(labelled.size(), 1);
        QAction* command = labelled.constFirst();
        if (!menu.isEmpty()) {
            QCOMPARE(menu_item(*window_, menu, label), command);
        }
        QCOMPARE(command->shortcuts(), keys);
        for (QAction* other : window_->actions()) {
            for (const QKeySequence& key : keys) {
                QVERIFY(other == command || !other->shortcuts().contains(key));
            }
        }

        QSignalSpy triggered(command, &QAction::triggered);
        int expected = 0;
        if (!button.isEmpty()) {
            QTest::mouseClick(::button(*window_, button), Qt::LeftButton);
            QCOMPARE(triggered.size(), ++expected);
        }
        for (const QKeySequence& key : keys) {
            QTest::keyClick(focus_widget(Focus::output), key[0].key(), key[0].keyboardModifiers());
            QCOMPARE(triggered.size(), ++expected);
        }
    }

    void insert_blank_line_follows_the_output_cursor_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        // A line is added only between two lines that both have text. Nothing changes on the last
        // line, on a blank line or above a blank one, and a line of spaces counts as blank,
        // including the full-width space U+3000.
        QTest::newRow("between two lines") << "a\nb\nc" << 1 << "a\n\nb\nc";
        QTest::newRow("last line") << "a\nb" << 2 << "a\nb";
        QTest::newRow("next line blank") << "a\n\nb" << 1 << "a\n\nb";
        QTest::newRow("line itself blank") << "a\n  \nb" << 2 << "a\n  \nb";
        QTest::newRow("next line only spaces") << "a\n\u3000\nb" << 1 << "a\n\u3000\nb";
    }
    void insert_blank_line_follows_the_output_cursor() {
        QFETCH(QString, output);
        QFETCH(int, line);
        QFETCH(QString, expected);
        window_->output_pane().replace_text(output);
        put_cursor_on_line(window_->output_text(), line);
        QTest::mouseClick(button(*window_, QStringLiteral("手動空行挿入")), Qt::LeftButton);
        QCOMPARE(window_->output_pane().text(), expected);
        // The cursor must stay on its line; otherwise the second call below would act on a
        // different one.
        QCOMPARE(window_->output_text()->textCursor().blockNumber(), line - 1);
        // Twice on the same line adds one empty line only.
        menu_item(*window_, QStringLiteral("ツール"), QStringLiteral("手動空行挿入"))->trigger();
        // After the first call the next line is blank, so the second one finds nothing to add:
        // "a\n\nb\nc" stays as it is.
        QCOMPARE(window_->output_pane().text(), expected);
    }

    void remove_blank_line_takes_the_line_and_its_break_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        // A removed line takes one line break with it, normally its own: "a\n\nb" becomes "a\nb".
        QTest::newRow("empty middle line") << "a\n\nb" << 2 << "a\nb";
        QTest::newRow("spaces middle line") << "a\n \t\nb" << 2 << "a\nb";
        // The last line has no break of its own, so the one before it goes: "a\n  " becomes "a"
        // and not "a\n".
        QTest::newRow("blank last line") << "a\n  " << 2 << "a";
        QTest::newRow("blank first line") << "\na" << 1 << "a";
        QTest::newRow("only line") << "  " << 1 << "";
        QTest::newRow("non-blank line") << "a\n\nb" << 1 << "a\n\nb";
    }
    void remove_blank_line_takes_the_line_and_its_break() {
        QFETCH(QString, output);
        QFETCH(int, line);
        QFETCH(QString, expected);
        window_->output_pane().replace_text(output);
        put_cursor_on_line(window_->output_text(), line);
        QTest::mouseClick(button(*window_, QStringLiteral("手動空行削除")), Qt::LeftButton);
        QCOMPARE(window_->output_pane().text(), expected);
    }

    void ctrl_return_inserts_into_the_output_whatever_has_the_focus_data() {
        QTest::addColumn<int>("focus");
        QTest::newRow("input editor") << int(Focus::input);
        QTest::newRow("output editor") << int(Focus::output);
        QTest::newRow("threshold entry") << int(Focus::threshold);
        QTest::newRow("button") << int(Focus::button);
    }
    void ctrl_return_inserts_into_the_output_whatever_has_the_focus() {
        QFETCH(int, focus);
        window_->input_pane().replace_text(QStringLiteral("in"));
        window_->output_pane().replace_text(QStringLiteral("a\nb"));
        put_cursor_on_line(window_->output_text(), 1);
        QWidget* target = focus_widget(Focus(focus));
        QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(window_->output_pane().text(), QStringLiteral("a\n\nb"));
        QCOMPARE(window_->input_pane().text(), QStringLiteral("in"));
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
    }

    void ctrl_d_formats_whatever_has_the_focus_data() {
        ctrl_return_inserts_into_the_output_whatever_has_the_focus_data();
    }
    void ctrl_d_formats_whatever_has_the_focus() {
        QFETCH(int, focus);
        window_->input_pane().replace_text(QStringLiteral("a\nb\nc"));
        QTest::keyClick(focus_widget(Focus(focus)), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(window_->output_pane().text(), QStringLiteral("a\nb\n\nc"));
        QCOMPARE(window_->input_pane().text(), QStringLiteral("a\nb\nc"));
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
    }

    void ctrl_d_with_a_malformed_threshold_shows_the_error_box() {
        window_->parameters().set_threshold_text(QStringLiteral("00:02"));
        QTest::keyClick(focus_widget(Focus::input), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("閾値は mm:ss:SS")});
    }

    // Two undo steps in the input; each Ctrl+Z undoes exactly one of them.
    void undo_and_redo_act_once_in_the_focused_editor() {
        // Replacing the text is one undo step and the typed X is a second one, which makes a
        // double undo visible.
        window_->input_pane().replace_text(QStringLiteral("first"));
        window_->input_text()->setFocus();
        window_->input_text()->moveCursor(QTextCursor::End);
        QTest::keyClicks(window_->input_text(), QStringLiteral("X"));
        QCOMPARE(window_->input_pane().text(), QStringLiteral("firstX"));

        // The editor has an undo of its own beside the window's command. If both answered the key,
        // two steps would be taken back and the input would be empty instead of "first".
        QTest::keyClick(window_->input_text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->input_pane().text(), QStringLiteral("first"));
        QTest::keyClick(window_->input_text(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(window_->input_pane().text(), QStringLiteral("firstX"));

        // The same round trip through the menu, which must still act on the input because the
        // focus has stayed there.
        menu_item(*window_, QStringLiteral("編集"), QStringLiteral("元に戻す"))->trigger();
        QCOMPARE(window_->input_pane().text(), QStringLiteral("first"));
        menu_item(*window_, QStringLiteral("編集"), QStringLiteral("やり直す"))->trigger();
        QCOMPARE(window_->input_pane().text(), QStringLiteral("firstX"));
    }

    void undo_elsewhere_changes_no_editor_data() {
        QTest::addColumn<int>("focus");
        QTest::newRow("threshold entry") << int(Focus::threshold);
        QTest::newRow("button") << int(Focus::button);
    }
    void undo_elsewhere_changes_no_editor() {
        QFETCH(int, focus);
        window_->input_pane().replace_text(QStringLiteral("in"));
        window_->output_pane().replace_text(QStringLiteral("out"));
        QTest::keyClick(focus_widget(Focus(focus)), Qt::Key_Z, Qt::ControlModifier);
        window_->commands().undo->trigger();
        QCOMPARE(window_->input_pane().text(), QStringLiteral("in"));
        QCOMPARE(window_->output_pane().text(), QStringLiteral("out"));
    }

    void threshold_entry_keeps_its_own_undo() {
        window_->threshold_entry()->setFocus();
        window_->threshold_entry()->end(false);
        QTest::keyClicks(window_->threshold_entry(), QStringLiteral("9"));
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:109"));
        QTest::keyClick(window_->threshold_entry(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
    }

    void undo_with_an_empty_history_does_nothing() {
        window_->output_text()->setFocus();
        QTest::keyClick(window_->output_text(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(window_->output_pane().text().isEmpty());
    }

    void clear_empties_both_editors_undoably() {
        window_->input_pane().replace_text(QStringLiteral("in"));
        window_->output_pane().replace_text(QStringLiteral("out"));
        window_->parameters().set_threshold_text(QStringLiteral("00:03:00"));
        QTest::mouseClick(button(*window_, QStringLiteral("クリア")), Qt::LeftButton);
        QVERIFY(window_->input_pane().text().isEmpty());
        QVERIFY(window_->output_pane().text().isEmpty());
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:03:00"));
        window_->input_text()->document()->undo();
        window_->output_text()->document()->undo();
        QCOMPARE(window_->input_pane().text(), QStringLiteral("in"));
        QCOMPARE(window_->output_pane().text(), QStringLiteral("out"));

        menu_item(*window_, QStringLiteral("編集"), QStringLiteral("クリア"))->trigger();
        QVERIFY(window_->input_pane().text().isEmpty());
    }

    void copy_puts_the_exact_output_on_the_clipboard_data() {
        QTest::addColumn<QString>("output");
        QTest::newRow("empty") << QString();
        // QTextDocument's plain text turns a no-break space into a space and U+2028 into a line
        // feed, so a copy made that way would differ. The emoji takes two UTF-16 units, and the
        // final space shows that nothing is trimmed.
        QTest::newRow("special characters")
            << QStringLiteral("a\u00A0b\u2028c\n\n\uFEFFd ") + QString::fromUcs4(U"😀");
    }
    void copy_puts_the_exact_output_on_the_clipboard() {
        QFETCH(QString, output);
        // With something already on the clipboard, the empty row proves that copying an empty
        // output replaces the old content.
        QApplication::clipboard()->setText(QStringLiteral("previous"));
        window_->output_pane().replace_text(output);
        QTest::mouseClick(button(*window_, QStringLiteral("コピー")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), output);
    }

    void open_reads_utf8_and_replaces_the_input_only_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone cr") << QByteArray("a\rb") << QStringLiteral("a\nb");
        // The byte order mark is not stripped on reading; it stays in the text as U+FEFF.
        QTest::newRow("bom kept") << QByteArray("\xEF\xBB\xBF[00:00:01]x")
                                  << QStringLiteral("\uFEFF[00:00:01]x");
        QTest::newRow("two boms kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[00:00:01]x")
                                       << QStringLiteral("\uFEFF\uFEFF[00:00:01]x");
        QTest::newRow("three boms kept, then crlf")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF\r\nx")
            << QStringLiteral("\uFEFF\uFEFF\uFEFF\nx");
        // What the editors' document can hold only as line breaks comes back as LF.
        const QByteArray breaks =
            QByteArray("a\xE2\x80\xA9") + "b\xEF\xB7\x90" + "c\xEF\xB7\x91" + "d";
        // The bytes above are joined from pieces because a hex escape takes in any hex digit that
        // follows it: "\xA9b" would be read as one escape, not as a byte and the letter b.
        QTest::newRow("paragraph separator and frame marks")
            << breaks << QStringLiteral("a\nb\nc\nd");
        QTest::newRow("japanese nbsp")
            << QByteArray("歌\xC2\xA0詞") << QStringLiteral("歌\u00A0詞");
    }
    void open_reads_utf8_and_replaces_the_input_only() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = directory_->file(QStringLiteral("lyrics.txt"));
        write_file(path, bytes);
        window_->output_pane().replace_text(QStringLiteral("out"));
        dialogs_->open_answers.push_back(path);
        // The focus is on the output, yet the opened text must go to the input and leave the
        // output as it was.
        QTest::keyClick(focus_widget(Focus::output), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window_->input_pane().text(), expected);
        QCOMPARE(window_->output_pane().text(), QStringLiteral("out"));
        QCOMPARE(dialogs_->open_titles, QStringList{QStringLiteral("テキストファイルを開く")});
        QCOMPARE(dialogs_->open_filters,
                 QStringList{
                     QStringLiteral("Text File (*.txt);;All Files (*.*);;LRC ファイル (*.lrc)")});
        QVERIFY(dialogs_->errors.isEmpty());
        // One undo step brings back the earlier input.
        window_->input_text()->document()->undo();
        QVERIFY(window_->input_pane().text().isEmpty());
    }

    void open_failures_are_reported_and_change_nothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("shift_jis")
            << QByteArray("\x89\xCC\x8E\x8C")
            << QStringLiteral("UTF-8 のテキストではありません（1 バイト目）");
        // Positions in the message count from 1. The letters a and b are bytes 1 and 2, and the
        // incomplete character is reported where it starts, at byte 3.
        QTest::newRow("truncated") << QByteArray("ab\xE6\xAD") << QStringLiteral("（3 バイト目）");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("ファイルが見つかりません");
    }
    void open_failures_are_reported_and_change_nothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = directory_->file(QStringLiteral("bad.txt"));
        // An empty array means that the file is not created, which gives the "missing" row its
        // case.
        if (!bytes.isEmpty()) {
            write_file(path, bytes);
        }
        window_->input_pane().replace_text(QStringLiteral("kept"));
        dialogs_->open_answers.push_back(path);
        menu_item(*window_, QStringLiteral("ファイル"), QStringLiteral("開く..."))->trigger();
        QCOMPARE(window_->input_pane().text(), QStringLiteral("kept"));
        // Stops before constFirst() if the list is empty, and catches an error that is reported
        // twice.
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY2(dialogs_->errors.constFirst().contains(reason),
                 qPrintable(dialogs_->errors.constFirst()));
        QVERIFY(dialogs_->errors.constFirst().contains(path));
    }

    void cancelled_dialogs_change_nothing() {
        window_->input_pane().replace_text(QStringLiteral("kept"));
        window_->commands().open_file->trigger();
        window_->commands().save_output->trigger();
        QCOMPARE(window_->input_pane().text(), QStringLiteral("kept"));
        QVERIFY(dialogs_->errors.isEmpty());
    }

    void save_writes_the_output_as_utf8_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        // The output is saved as it stands: line feeds are not turned into CRLF and no final break
        // is added.
        QTest::newRow("no final break") << QStringLiteral("a\n\nb") << QByteArray("a\n\nb");
        // A byte order mark is written because the text contains one; the first row shows that
        // none is added to an empty output.
        QTest::newRow("bom and japanese")
            << QStringLiteral("\uFEFF歌\u00A0") << QByteArray("\xEF\xBB\xBF\xE6\xAD\x8C\xC2\xA0");
    }
    void save_writes_the_output_as_utf8() {
        QFETCH(QString, output);
        QFETCH(QByteArray, bytes);
        const QString path = directory_->file(QStringLiteral("out.txt"));
        // The old content is longer than the new, so a save that only overwrote the beginning
        // would leave a tail behind.
        write_file(path, QByteArray("an older, longer text"));
        window_->output_pane().replace_text(output);
        dialogs_->save_answers.push_back(path);
        QTest::mouseClick(button(*window_, QStringLiteral("保存")), Qt::LeftButton);
        QCOMPARE(read_file(path), bytes);
        QCOMPARE(dialogs_->save_filters, QStringList{QStringLiteral("Text File (*.txt)")});
        QCOMPARE(dialogs_->save_suffixes, QStringList{QStringLiteral("txt")});
        QVERIFY(dialogs_->errors.isEmpty());
    }

    void save_shortcut_and_menu_reach_the_same_command() {
        const QString path = directory_->file(QStringLiteral("out.txt"));
        window_->output_pane().replace_text(QStringLiteral("x"));
        dialogs_->save_answers.push_back(path);
        QTest::keyClick(focus_widget(Focus::input), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(read_file(path), QByteArray("x"));
        QCOMPARE(window_->input_pane().text(), QString());
        // A different text for the second save, so the file left by the first one cannot satisfy
        // the last check.
        window_->output_pane().replace_text(QStringLiteral("y"));
        dialogs_->save_answers.push_back(path);
        menu_item(*window_, QStringLiteral("ファイル"), QStringLiteral("名前を付けて保存..."))
            ->trigger();
        QCOMPARE(read_file(path), QByteArray("y"));
    }

    void save_into_a_missing_folder_is_reported() {
        const QString path = directory_->file(QStringLiteral("no-such-folder/out.txt"));
        window_->output_pane().replace_text(QStringLiteral("x"));
        dialogs_->save_answers.push_back(path);
        window_->commands().save_output->trigger();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY(
            dialogs_->errors.constFirst().startsWith(QStringLiteral("ファイルを保存できません")));
    }

    // A write that fails half-way (here: the process may not write more than 4 KiB to a file)
    // leaves the existing file byte for byte as it was.
    void failed_save_keeps_the_existing_file_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("fails while writing") << 20000;
        QTest::newRow("fails at the final flush") << 6000;
    }
    void failed_save_keeps_the_existing_file() {
        QFETCH(int, size);
        const QString path = directory_->file(QStringLiteral("out.txt"));
        const QByteArray old_bytes("the earlier, good lyrics");
        write_file(path, old_bytes);
        window_->output_pane().replace_text(QString(size, QLatin1Char('x')));
        dialogs_->save_answers.push_back(path);

        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        window_->commands().save_output->trigger();
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previous_handler);

        QCOMPARE(read_file(path), old_bytes);
        QCOMPARE(
            dialogs_->errors,
            QStringList{QStringLiteral("ファイルを保存できません: %1\nファイルが大きすぎます。")
                            .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(QDir(directory_->path()).entryList(QDir::Files), QStringList{"out.txt"});
    }

    // Every reason a user meets on opening and saving reaches the error box in Japanese. The
    // folder holds a file, a folder, and a file only root may read or write; "nobody" rows
    // run as that user, as root is stopped by no permission.
    void file_failure_reasons_are_japanese_data() {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("as_nobody");
        QTest::addColumn<QString>("reason");
        // Longer than the 255 bytes that common Linux file systems allow for a single name.
        const QString long_name(300, QLatin1Char('n'));
        QTest::newRow("open missing")
            << false << "absent.txt" << false << "ファイルが見つかりません。";
        // plain.txt is a file, so nothing can lie inside it. The system reports this differently
        // from a missing file, but the user gets the same message.
        QTest::newRow("open inside a file")
            << false << "plain.txt/x.txt" << false << "ファイルが見つかりません。";
        QTest::newRow("open folder") << false << "folder" << false << "フォルダーは開けません。";
        QTest::newRow("open long name")
            << false << long_name << false << "ファイル名かパスが長すぎます。";
        QTest::newRow("open no permission")
            << false << "private.txt" << true << "アクセスが拒否されました。";
        QTest::newRow("save missing folder")
            << true << "absent/out.txt" << false << "保存先のフォルダーがありません。";
        QTest::newRow("save folder in the way")
            << true << "folder" << false << "同じ名前のフォルダーがあります。";
        QTest::newRow("save long name")
            << true << long_name << false << "ファイル名かパスが長すぎます。";
        QTest::newRow("save no permission")
            << true << "private.txt" << true << "アクセスが拒否されました。";
    }
    void file_failure_reasons_are_japanese() {
        QFETCH(bool, saving);
        QFETCH(QString, name);
        QFETCH(bool, as_nobody);
        QFETCH(QString, reason);
        write_file(directory_->file(QStringLiteral("plain.txt")), "plain");
        write_file(directory_->file(QStringLiteral("private.txt")), "private");
        QVERIFY(::chmod(QFile::encodeName(directory_->file("private.txt")).constData(), 0600) == 0);
        // The other user must be able to enter the folder. Temporary folders are usually open to
        // their owner only, and then the rows would fail on the folder instead of on private.txt.
        QVERIFY(::chmod(QFile::encodeName(directory_->path()).constData(), 0755) == 0);
        QVERIFY(QDir(directory_->path()).mkdir(QStringLiteral("folder")));
        const QString path = directory_->file(name);
        window_->input_pane().replace_text(QStringLiteral("kept"));
        window_->output_pane().replace_text(QStringLiteral("new"));
        bool applied = true;
        {
            // The optional keeps the change of user inside this block and leaves it out for rows
            // that do not need it. It ends before the checks, which read private.txt and so need
            // the first user's rights again.
            std::optional<AsOtherUser> other;
            if (as_nobody) {
                other.emplace();
                // Asked while the other user is in effect. If permissions do not bind the process,
                // the row is skipped below, since its failure could not occur.
                applied = AsOtherUser::permissions_apply();
            }
            if (saving) {
                dialogs_->save_answers.push_back(path);
                QTest::keyClick(focus_widget(Focus::input), Qt::Key_S, Qt::ControlModifier);
            } else {
                dialogs_->open_answers.push_back(path);
                QTest::keyClick(focus_widget(Focus::input), Qt::Key_O, Qt::ControlModifier);
            }
        }
        if (!applied) {
            QSKIP("running as root, and could not act as another user");
        }
        const QString action = saving ? QStringLiteral("ファイルを保存できません")
                                      : QStringLiteral("ファイルを開けません");
        // Compares the complete list, so the message has to appear once, with the action, the full
        // path and the reason in this form.
        QCOMPARE(
            dialogs_->errors,
            QStringList{
                QStringLiteral("%1: %2\n%3").arg(action, QDir::toNativeSeparators(path), reason)});
        QCOMPARE(window_->input_pane().text(), QStringLiteral("kept"));
        // A refused save must leave the protected file as it was.
        QCOMPARE(read_file(directory_->file(QStringLiteral("private.txt"))), QByteArray("private"));
        QVERIFY(QFileInfo(directory_->file(QStringLiteral("folder"))).isDir());
    }

    // A folder that forbids the user to create files, holding a file the user may write: the
    // save writes it in place. Over a link, the file the link points to is replaced, with its
    // permissions, and the link stays.
    void save_into_a_locked_folder_and_over_a_link() {
        QVERIFY(QDir(directory_->path()).mkdir(QStringLiteral("locked")));
        const QString target = directory_->file(QStringLiteral("locked/open.txt"));
        write_file(target, "old");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(directory_->file("locked")).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(directory_->path()).constData(), 0755) == 0);
        const QString link = directory_->file(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(QStringLiteral("locked/open.txt"), link));

        bool applied = false;
        {
            const AsOtherUser other;
            applied = AsOtherUser::permissions_apply();
            window_->output_pane().replace_text(QStringLiteral("in place"));
            dialogs_->save_answers.push_back(target);
            window_->commands().save_output->trigger();
        }
        QVERIFY(::chmod(QFile::encodeName(directory_->file("locked")).constData(), 0755) == 0);
        if (!applied) {
            QSKIP("running as root, and could not act as another user");
        }
        QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
        QCOMPARE(read_file(target), QByteArray("in place"));

        window_->output_pane().replace_text(QStringLiteral("through the link"));
        dialogs_->save_answers.push_back(link);
        window_->commands().save_output->trigger();
        QVERIFY(dialogs_->errors.isEmpty());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(read_file(target), QByteArray("through the link"));
        QCOMPARE(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                 QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther);
        QCOMPARE(QDir(directory_->file("locked")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("open.txt")});
    }

    void dropping_a_file_on_the_input_opens_it() {
        const QString path = directory_->file(QStringLiteral("dropped.txt"));
        write_file(path, QByteArray("dropped\r\ntext"));
        // The events only point to this data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // In a scroll area the drag and drop events arrive at the viewport, not at the editor
        // around it.
        QWidget* viewport = window_->input_text()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        // Outside a test, Qt delivers a drop only after the drag has been accepted, so this has to
        // hold for the drop below to be realistic.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        // The file's content is loaded with its CRLF turned into LF, as when opening it; a plain
        // text editor would by default insert the dropped address as text.
        QCOMPARE(window_->input_pane().text(), QStringLiteral("dropped\ntext"));
    }

    void read_me_missing_shows_the_error_box() {
        // The test program's folder holds no "read me.txt".
        menu_item(*window_, QStringLiteral("ヘルプ"), QStringLiteral("Read Me"))->trigger();
        QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("read me.txt が見つかりません")});
        QVERIFY(dialogs_->opened_urls.isEmpty());
    }

    void about_opens_a_modal_dialog_each_time() {
        menu_item(*window_, QStringLiteral("ヘルプ"), QStringLiteral("バージョン情報"))->trigger();
        // Reaching this line shows that the menu command returns while the dialog is open and does
        // not wait for it to be closed.
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        QCOMPARE(modal->windowTitle(), window_->windowTitle());
        QCOMPARE(modal->parentWidget(), window_.get());
        modal->close();
    }

    void exit_item_saves_the_settings_and_closes() {
        window_->parameters().set_threshold_text(QStringLiteral("00:04:00"));
        menu_item(*window_, QStringLiteral("ファイル"), QStringLiteral("終了"))->trigger();
        QVERIFY(!window_->isVisible());
        QVERIFY(read_file(directory_->file("settings.json")).contains("\"00:04:00\""));
    }

  private:
    // Gives the keyboard focus to the widget for `focus` and returns it, so the result can go
    // straight into keyClick().
    QWidget* focus_widget(Focus focus) {
        QWidget* widget = nullptr;
        switch (focus) {
            case Focus::input:
                widget = window_->input_text();
                break;
            case Focus::output:
                widget = window_->output_text();
                break;
            case Focus::threshold:
                widget = window_->threshold_entry();
                break;
            case Focus::button:
                widget = button(*window_, QStringLiteral("コピー"));
                break;
        }
        widget->setFocus(Qt::OtherFocusReason);
        // Focus moves only within an active window. The warning tells this cause apart from a
        // broken shortcut when a test fails; the widget is returned all the same.
        if (QApplication::focusWidget() != widget) {
            qWarning("focus did not move");
        }
        return widget;
    }

    std::unique_ptr<ScopedWorkingDirectory> directory_;
    // Shared with the window, so the test can queue answers and read what was recorded while the
    // window uses the same object.
    std::shared_ptr<FakeDialogs> dialogs_;
    // Declared last and so destroyed first, which keeps the order of cleanup() even if that did
    // not run.
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
