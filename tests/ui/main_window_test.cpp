// The main window on real widgets: layout texts, auto-format and remove-all-blank-lines, text
// fidelity, and the settings file at start, reset and close.

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <cstdio>

#include "settings/settings_file.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/text_bridge.h"
#include "window_fixture.h"

#include <unistd.h>

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// The gap from B's end at 4.00 s to C's start at 6.10 s is 2.10 s, the default threshold, and A
// and B also fill the default interval of two lines. Both reasons to break meet where the input
// already has a line of spaces, and still just one empty line may come out.
const QString kWorkedExample = QStringLiteral(
    "[00:01:00]A[00:02:50]\n[00:03:00]B[00:04:00]\n   \n[00:06:10]C[00:07:00]\n"
    "[00:07:20]D  \nE");
// C starts 0.20 s before D, measured from C's end, so they stay together. The blank line before E
// comes from the interval alone, since E has no time tag. D's two trailing spaces are gone.
const QString kWorkedResult = QStringLiteral(
    "[00:01:00]A[00:02:50]\n[00:03:00]B[00:04:00]\n\n[00:06:10]C[00:07:00]\n[00:07:20]D\n\nE");

// Runs the formatter without any window, to give the expected text for what the window produces.
// Both settings must parse, because the results are dereferenced without a check.
QString core_format(const QString& input, const QString& threshold, const QString& interval) {
    const auto t = quilmere::text::parse_threshold(utf16_view(threshold));
    const auto n = quilmere::text::parse_interval(utf16_view(interval));
    QString output;
    // The formatter hands its output over in pieces, and they are appended in the order they
    // arrive. The size is narrowed to qsizetype because QStringView counts in signed lengths.
    quilmere::text::format_stanzas(utf16_view(input), *t, *n, [&output](std::u16string_view piece) {
        output.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    return output;
}

// Sends what the process writes to standard error into a temporary file while it lives.
class StandardErrorCapture {
  public:
    // Redirects at the descriptor level, so text written through stdio and text written straight
    // to descriptor 2 are both caught. The file has to be open first, as a QTemporaryFile has no
    // handle before that.
    StandardErrorCapture() {
        if (!file_.open()) {
            qFatal("cannot create a file for standard error");
        }
        // Text still buffered from before the capture must reach the real standard error, or it
        // would later be flushed into the file and counted as captured.
        std::fflush(stderr);
        // The duplicate keeps the real standard error reachable once dup2 has replaced descriptor
        // 2. The destructor needs it to switch back.
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Undoes the constructor in reverse: what is still buffered goes to the file, descriptor 2
    // points to the real standard error again, and the duplicate is closed. The temporary file
    // goes last, when the members are destroyed.
    ~StandardErrorCapture() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Gives what has been written so far and can be called while the capture is running. If the
    // file cannot be opened the result is empty, which looks the same as nothing written.
    QByteArray text() const {
        std::fflush(stderr);
        // A second QFile opened by name has its own read position. Reading through file_ would
        // move the offset that descriptor 2 shares with it, and later writes would land in the
        // wrong place.
        QFile copy(file_.fileName());
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }

  private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// Types Latin-1 text key by key, which is all that QTest can type; the rest is entered as an
// input method would.
void type_into(QLineEdit* entry, const QString& text) {
    entry->setFocus();
    for (const QChar c : text) {
        // The split is at the end of ASCII, so a full-width colon or 閾 goes through insert() at
        // the cursor, between the typed keys. Existing text is not cleared; callers that want only
        // the new text clear the entry first.
        if (c.unicode() < 0x80) {
            QTest::keyClicks(entry, QString(c));
        } else {
            entry->insert(QString(c));
        }
    }
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Several tests close the only window. With Qt's default that would ask the application to
    // quit while tests are still to run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Runs before every test and every data row, so no settings file or error text carries over.
    // The window is not made here, because some tests must write settings.json before it starts.
    void init() {
        directory_ = std::make_unique<ScopedWorkingDirectory>();
        dialogs_ = std::make_shared<FakeDialogs>();
    }
    void cleanup() {
        // The window goes before the directory it was started in.
        window_.reset();
        directory_.reset();
    }

    void shows_title_labels_and_defaults() {
        window_ = show_window(dialogs_);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Quilmere v1.3"));
        QStringList labels;
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            labels.append(label->text());
        }
        for (const char* expected :
             {"時間差閾値", "(mm:ss:SS)", "   改行間隔", "行", "入力", "出力"}) {
            QVERIFY2(labels.contains(QString::fromUtf8(expected)), expected);
        }
        for (const char* text : {"デフォルトに戻す", "自動整形", "手動空行挿入", "手動空行削除",
                                 "全空行削除", "クリア", "コピー", "保存"}) {
            QVERIFY2(button(*window_, QString::fromUtf8(text)) != nullptr, text);
        }
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
        QCOMPARE(window_->parameters().line_count_text(), QStringLiteral("2"));
        QComboBox* choice = window_->line_count_choice();
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->itemText(0), QStringLiteral("2"));
        QCOMPARE(choice->itemText(2), QStringLiteral("4"));
        QCOMPARE(window_->size(), QSize(1400, 900));
        QCOMPARE(window_->areas().size(), std::size_t{2});
        QVERIFY(window_->input_pane().text().isEmpty());
        QVERIFY(window_->output_pane().text().isEmpty());
    }

    void auto_format_button_formats_the_worked_example() {
        window_ = show_window(dialogs_);
        window_->input_pane().replace_text(kWorkedExample);
        QTest::mouseClick(button(*window_, QStringLiteral("自動整形")), Qt::LeftButton);
        QCOMPARE(window_->output_pane().text(), kWorkedResult);
        QCOMPARE(window_->input_pane().text(), kWorkedExample);
        // After formatting, the cursor stands at the end of the output.
        QCOMPARE(window_->output_text()->textCursor().position(), kWorkedResult.size());
        QVERIFY(dialogs_->errors.isEmpty());

        // A second run gives the same output, and one undo step brings back the empty output.
        QTest::mouseClick(button(*window_, QStringLiteral("自動整形")), Qt::LeftButton);
        QCOMPARE(window_->output_pane().text(), kWorkedResult);
        QTextDocument* output = window_->output_text()->document();
        // Steps back until the output is empty, however many steps that takes, and stops when
        // nothing is left to undo, so the loop ends in either case. The check after it tells the
        // two apart.
        while (output->isUndoAvailable() && !window_->output_pane().text().isEmpty()) {
            output->undo();
        }
        QVERIFY(window_->output_pane().text().isEmpty());
    }

    void malformed_threshold_shows_the_error_box_data() {
        QTest::addColumn<QString>("threshold");
        QTest::newRow("two pieces") << QStringLiteral("00:02");
        QTest::newRow("four pieces") << QStringLiteral("00:02:10:00");
        QTest::newRow("empty") << QString();
        QTest::newRow("letter") << QStringLiteral("00:0x:10");
        QTest::newRow("full-width colons") << QStringLiteral("00：02：10");
    }
    void malformed_threshold_shows_the_error_box() {
        QFETCH(QString, threshold);
        window_ = show_window(dialogs_);
        window_->output_pane().replace_text(QStringLiteral("kept"));
        window_->input_pane().replace_text(QStringLiteral("a\nb\nc"));
        window_->threshold_entry()->clear();
        type_into(window_->threshold_entry(), threshold);
        QCOMPARE(window_->parameters().threshold_text(), threshold);
        QTest::mouseClick(button(*window_, QStringLiteral("自動整形")), Qt::LeftButton);
        QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("閾値は mm:ss:SS")});
        QCOMPARE(window_->output_pane().text(), QStringLiteral("kept"));
    }

    void threshold_and_interval_drive_the_grouping() {
        window_ = show_window(dialogs_);
        const QString input = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
        window_->input_pane().replace_text(input);
        window_->line_count_choice()->setCurrentIndex(1);  // "3"
        QCOMPARE(window_->parameters().line_count_text(), QStringLiteral("3"));
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(), QStringLiteral("1\n2\n3\n\n4\n5\n6\n\n7"));

        // A pause of 1.00 s breaks with a threshold of 00:01:00 but not with the default.
        const QString timed = QStringLiteral("[00:00:00]a\n[00:01:00]b");
        window_->input_pane().replace_text(timed);
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(), timed);
        window_->parameters().set_threshold_text(QStringLiteral(" 0 : 1 : 0 "));
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(), QStringLiteral("[00:00:00]a\n\n[00:01:00]b"));
    }

    void remove_all_blank_lines_keeps_trailing_spaces() {
        window_ = show_window(dialogs_);
        window_->input_pane().replace_text(QStringLiteral("a  \n \u3000\n\nb\t\n"));
        QTest::mouseClick(button(*window_, QStringLiteral("全空行削除")), Qt::LeftButton);
        QCOMPARE(window_->output_pane().text(), QStringLiteral("a  \nb\t"));
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(), QStringLiteral("a\nb"));
    }

    void empty_input_empties_the_output() {
        window_ = show_window(dialogs_);
        window_->output_pane().replace_text(QStringLiteral("old"));
        window_->commands().auto_format->trigger();
        QVERIFY(window_->output_pane().text().isEmpty());
    }

    // Characters that QPlainTextEdit::toPlainText() would change reach the core untouched.
    void text_reaches_the_core_exactly() {
        window_ = show_window(dialogs_);
        const QString input = QStringLiteral("\uFEFF[00:00:01]a\u00A0b \u200B\u2028c\u0085d\n") +
                              QString::fromUcs4(U"😀[00:09:00]e\u00A0\n\u3000\n[1|00:09:01]f");
        window_->input_pane().replace_text(input);
        QCOMPARE(window_->input_pane().text(), input);
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(),
                 core_format(input, QStringLiteral("00:02:10"), QStringLiteral("2")));
        QVERIFY(window_->output_pane().text().contains(QChar(0x00A0)));
        QVERIFY(window_->output_pane().text().startsWith(QChar(0xFEFF)));
        window_->commands().remove_all_blank_lines->trigger();
        QCOMPARE(window_->output_pane().text(),
                 QStringLiteral("\uFEFF[00:00:01]a\u00A0b \u200B\nc\nd\n") +
                     QString::fromUcs4(U"😀[00:09:00]e\u00A0\n[1|00:09:01]f"));
    }

    void typed_text_is_formatted() {
        window_ = show_window(dialogs_);
        window_->input_text()->setFocus();
        QTest::keyClicks(window_->input_text(), QStringLiteral("[00:00:00]a"));
        QTest::keyClick(window_->input_text(), Qt::Key_Return);
        QTest::keyClicks(window_->input_text(), QStringLiteral("[00:05:00]b"));
        // A plain text editor puts U+2028 into the text for Shift+Return. The pane's text must
        // still show an ordinary newline there.
        QTest::keyClick(window_->input_text(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(window_->input_text(), QStringLiteral("[00:05:10]c"));
        QCOMPARE(window_->input_pane().text(),
                 QStringLiteral("[00:00:00]a\n[00:05:00]b\n[00:05:10]c"));
        // Ctrl+D in the input editor formats. The 5.00 s pause before b breaks, and the 0.10 s
        // before c does not.
        QTest::keyClick(window_->input_text(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(window_->output_pane().text(),
                 QStringLiteral("[00:00:00]a\n\n[00:05:00]b\n[00:05:10]c"));
    }

    void settings_restore_threshold_interval_and_size() {
        write_file(directory_->file("settings.json"),
                   QByteArray("{\"threshold\": \"00:03:00\", \"line_count\": \"5\", "
                              "\"window_geometry\": \"900x600\"}"));
        window_ = show_window(dialogs_);
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:03:00"));
        QCOMPARE(window_->parameters().line_count_text(), QStringLiteral("5"));
        QCOMPARE(window_->line_count_choice()->currentText(), QStringLiteral("5"));
        QCOMPARE(window_->size(), QSize(900, 600));

        window_->input_pane().replace_text(QStringLiteral("1\n2\n3\n4\n5\n6"));
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(), QStringLiteral("1\n2\n3\n4\n5\n\n6"));

        // Picking an entry replaces the restored value.
        window_->line_count_choice()->setCurrentIndex(0);
        QCOMPARE(window_->parameters().line_count_text(), QStringLiteral("2"));
    }

    void start_puts_the_focus_in_the_input_editor() {
        window_ = show_window(dialogs_);
        QCOMPARE(QApplication::focusWidget(), window_->input_text());
        // So the first paste lands in the lyrics.
        QApplication::clipboard()->setText(QStringLiteral("[00:00:01]歌\n[00:00:02]詞"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window_->input_pane().text(), QStringLiteral("[00:00:01]歌\n[00:00:02]詞"));
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
    }

    void interval_choices_never_grow_data() {
        QTest::addColumn<QByteArray>("restored");
        QTest::addColumn<int>("key");
        QTest::newRow("5, return") << QByteArray("5") << int(Qt::Key_Return);
        QTest::newRow("5, keypad enter") << QByteArray("5") << int(Qt::Key_Enter);
        QTest::newRow("3, return") << QByteArray("3") << int(Qt::Key_Return);
        QTest::newRow("abc, return") << QByteArray("abc") << int(Qt::Key_Return);
        QTest::newRow("empty, return") << QByteArray() << int(Qt::Key_Return);
    }
    void interval_choices_never_grow() {
        QFETCH(QByteArray, restored);
        QFETCH(int, key);
        write_file(directory_->file("settings.json"), "{\"line_count\": \"" + restored + "\"}");
        window_ = show_window(dialogs_);
        QComboBox* choice = window_->line_count_choice();
        const QStringList choices{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        const auto items = [choice] {
            QStringList texts;
            for (int i = 0; i < choice->count(); ++i) {
                texts.append(choice->itemText(i));
            }
            return texts;
        };
        QCOMPARE(window_->parameters().line_count_text(), QString::fromUtf8(restored));

        choice->lineEdit()->setFocus();
        QTest::keyClick(choice->lineEdit(), Qt::Key(key));
        QTest::keyClick(choice->lineEdit(), Qt::Key(key));
        QCOMPARE(items(), choices);
        QCOMPARE(window_->parameters().line_count_text(), QString::fromUtf8(restored));

        // Picking with the keyboard, then Enter again, still only picks.
        QTest::keyClick(choice->lineEdit(), Qt::Key_Down);
        QTest::keyClick(choice->lineEdit(), Qt::Key(key));
        QCOMPARE(items(), choices);
        QVERIFY2(choices.contains(window_->parameters().line_count_text()),
                 qPrintable(window_->parameters().line_count_text()));
    }

    void interval_that_is_no_integer_stops_silently() {
        write_file(directory_->file("settings.json"), QByteArray("{\"line_count\": \"abc\"}"));
        window_ = show_window(dialogs_);
        QCOMPARE(window_->parameters().line_count_text(), QStringLiteral("abc"));
        window_->input_pane().replace_text(QStringLiteral("a\nb\nc"));
        window_->output_pane().replace_text(QStringLiteral("kept"));
        window_->commands().auto_format->trigger();
        QCOMPARE(window_->output_pane().text(), QStringLiteral("kept"));
        QVERIFY(dialogs_->errors.isEmpty());
    }

    void close_writes_what_was_typed_and_the_next_start_shows_it() {
        window_ = show_window(dialogs_);
        window_->threshold_entry()->clear();
        type_into(window_->threshold_entry(), QStringLiteral("abc閾"));
        window_->commands().exit->trigger();
        QVERIFY(!window_->isVisible());
        const QByteArray written = read_file(directory_->file("settings.json"));
        QVERIFY2(written.contains("\"threshold\": \"abc閾\""), written.constData());
        QVERIFY(written.startsWith("{\n  \"threshold\""));

        window_ = show_window(dialogs_);
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("abc閾"));
    }

    void geometry_is_written_as_size_and_position() {
        window_ = show_window(dialogs_);
        window_->resize(640, 480);
        const QString geometry = window_->geometry_string();
        QVERIFY2(geometry.startsWith(QStringLiteral("640x480+")), qPrintable(geometry));
        // The position is the one x() and y() report, read back from the window because the
        // platform decides where it is placed.
        QCOMPARE(geometry, QStringLiteral("640x480+%1+%2").arg(window_->x()).arg(window_->y()));
    }

    void reset_restores_defaults_and_saves_at_once() {
        window_ = show_window(dialogs_);
        window_->parameters().set_threshold_text(QStringLiteral("01:00:00"));
        window_->line_count_choice()->setCurrentIndex(2);
        QTest::mouseClick(button(*window_, QStringLiteral("デフォルトに戻す")), Qt::LeftButton);
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
        QCOMPARE(window_->parameters().line_count_text(), QStringLiteral("2"));
        const auto saved =
            quilmere::settings::load_settings(directory_->file("settings.json").toStdString());
        QCOMPARE(QString::fromStdString(saved.threshold), QStringLiteral("00:02:10"));
        QCOMPARE(QString::fromStdString(saved.line_count), QStringLiteral("2"));
        QCOMPARE(QString::fromStdString(saved.window_geometry), window_->geometry_string());
        QVERIFY(dialogs_->errors.isEmpty());
    }

    void settings_that_cannot_be_written_are_reported_at_reset_but_do_not_block_close() {
        QVERIFY(QDir(directory_->path()).mkdir(QStringLiteral("settings.json")));
        window_ = show_window(dialogs_);
        window_->commands().reset_settings->trigger();
        QCOMPARE(
            dialogs_->errors,
            QStringList{QStringLiteral(
                "設定を保存できませんでした: settings.json\n同じ名前のフォルダーがあります。")});
        window_->commands().exit->trigger();
        QVERIFY(!window_->isVisible());
    }

    // "settings.json" in the working directory may belong to another program: it survives a
    // reset (reported in the error box) and a close (reported in one line on standard error).
    void foreign_settings_file_survives_reset_and_close_data() {
        // Every row is valid JSON with none of the three known members at the top level. Even an
        // empty object counts as another program's file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("other program's object")
            << QByteArray("{\"editor\": {\"theme\": \"dark\"}}");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("string") << QByteArray("\"x\"");
        QTest::newRow("empty object") << QByteArray("{}");
    }

    void foreign_settings_file_survives_reset_and_close() {
        QFETCH(QByteArray, bytes);
        const QString path = start_with_settings_file(bytes);
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
        window_->parameters().set_threshold_text(QStringLiteral("00:04:00"));

        QTest::mouseClick(button(*window_, QStringLiteral("デフォルトに戻す")), Qt::LeftButton);
        QCOMPARE(window_->parameters().threshold_text(), QStringLiteral("00:02:10"));
        QCOMPARE(dialogs_->errors.size(), 1);
        QCOMPARE(dialogs_->errors.constFirst(),
                 QStringLiteral(
                     "設定を保存できませんでした: settings.json\n"
                     "別のプログラムのファイルなので変更していません"
                     "（「threshold」「line_count」「window_geometry」のどれもありません）。"));
        QCOMPARE(read_file(path), bytes);

        QByteArray messages;
        {
            const StandardErrorCapture capture;
            window_->commands().exit->trigger();
            messages = capture.text();
        }
        QVERIFY(!window_->isVisible());
        QCOMPARE(read_file(path), bytes);
        QCOMPARE(messages.count('\n'), 1);
        QVERIFY2(messages.startsWith("quilmere: could not save settings.json: "),
                 messages.constData());
        QCOMPARE(dialogs_->errors.size(), 1);
        QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Our own file, even with members of its own, and a broken one are rewritten at close.
    void own_or_broken_settings_file_is_rewritten_at_close_data() {
        QTest::addColumn<QByteArray>("bytes");
        // One known member, here line_count, is enough to make the file ours. The other rows do
        // not parse as JSON at all, and so are not protected as another program's file.
        QTest::newRow("own with extra members")
            << QByteArray("{\"editor\": 1, \"line_count\": \"4\"}");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"editor\": ");
    }

    void own_or_broken_settings_file_is_rewritten_at_close() {
        QFETCH(QByteArray, bytes);
        const QString path = start_with_settings_file(bytes);
        window_->parameters().set_threshold_text(QStringLiteral("00:04:00"));
        window_->commands().exit->trigger();
        const QByteArray written = read_file(path);
        QVERIFY2(written.startsWith("{\n  \"threshold\": \"00:04:00\",\n  \"line_count\": "),
                 written.constData());
        QVERIFY(!written.contains("editor"));
        QVERIFY(dialogs_->errors.isEmpty());
    }

  private:
    // Puts `bytes` into settings.json, shows the window and gives the file's path.
    QString start_with_settings_file(const QByteArray& bytes) {
        const QString path = directory_->file(QStringLiteral("settings.json"));
        // Must come before the window is shown, as the settings are read at start.
        write_file(path, bytes);
        window_ = show_window(dialogs_);
        return path;
    }

    std::unique_ptr<ScopedWorkingDirectory> directory_;
    // Shared with the window, so that a test can read the collected errors after the window has
    // used the dialogs.
    std::shared_ptr<FakeDialogs> dialogs_;
    // Declared last so that it is destroyed first, in the same order as in cleanup().
    std::unique_ptr<MainWindow> window_;
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
