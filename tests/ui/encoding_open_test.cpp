// Files that are not UTF-8 on the real main window: the error box's offer to open them in the
// encoding the program tells, and the menu item that opens a file in a chosen encoding.

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "text/encoding/strict_decoder.h"
#include "text/encoding/text_encoding.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/files/encoding_dialog.h"
#include "ui/window/command_line.h"
#include "ui/window/dialogs.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// "[00:01:00]歌詞を書く～", "[00:02:00]ありがとう、また会おう", "[00:03:00]①㈱Ⅳ" as Windows
// writes them (CP932), CR LF after each: ～ is 81 60 (U+FF5E in Windows' mapping, U+301C in
// JIS's), ① 87 40, ㈱ 87 8A, Ⅳ 87 57 (the NEC extensions).
const QByteArray SHIFT_JIS_LYRICS = QByteArray::fromHex(
    "5b30303a30313a30305d89cc8e8c82f08f9182ad81600d0a"
    "5b30303a30323a30305d82a082e882aa82c682a4814182dc82bd89ef82a882a40d0a"
    "5b30303a30333a30305d8740878a87570d0a");
const QString SHIFT_JIS_TEXT = QStringLiteral(
    "[00:01:00]歌詞を書く\uFF5E\n[00:02:00]ありがとう、また会おう\n[00:03:00]①㈱Ⅳ\n");

const QString SHIFT_JIS_OFFER = QStringLiteral("Shift_JIS (CP932) として開く");

const QStringList CHOOSABLE = {
    "UTF-8",    "Shift_JIS (CP932)", "EUC-JP", "ISO-2022-JP",    "UTF-16LE",
    "UTF-16BE", "GB18030",           "Big5",   "CP949 (Korean)",
};

void drop_file(MainWindow& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QWidget* viewport = window.input_text()->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

}  // namespace

class EncodingOpenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        fresh_ = std::make_unique<FreshWindow>();
        fresh_->show();
        window().input_pane().replace_text(QStringLiteral("kept"));
        window().output_pane().replace_text(QStringLiteral("out"));
    }
    void cleanup() { fresh_.reset(); }

    // The box keeps its message and gains the offer, with the first lines as they would read.
    void closing_the_offer_leaves_the_input() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().open_answers.push_back(path);
        QTest::keyClick(window().input_text(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs().offers, QStringList{SHIFT_JIS_OFFER});
        QCOMPARE(dialogs().errors.size(), 1);
        const QString& message = dialogs().errors.constFirst();
        QVERIFY2(message.startsWith(QStringLiteral("ファイルを開けません: ")), qPrintable(message));
        QVERIFY(message.contains(QDir::toNativeSeparators(path)));
        QVERIFY(message.contains(QStringLiteral("UTF-8 のテキストではありません（11 バイト目）")));
        QCOMPARE(dialogs().previews, QStringList{SHIFT_JIS_TEXT});
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
        QCOMPARE(window().output_pane().text(), QStringLiteral("out"));
    }

    void pressing_the_offer_fills_the_input_in_one_undo_step() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().open_answers.push_back(path);
        dialogs().offer_answers.push_back(true);
        menu_item(window(), QStringLiteral("ファイル"), QStringLiteral("開く..."))->trigger();
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);
        QCOMPARE(window().output_pane().text(), QStringLiteral("out"));
        window().input_text()->document()->undo();
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
    }

    // What the box offers for files of each kind; nothing where no encoding reads the file.
    void the_offer_names_the_encoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("offer");  // empty: the plain box
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-16le with its mark")
            << QByteArray("\xFF\xFE[\0a\0]\0\r\0\n\0\x4C\x6B", 14)
            << QStringLiteral("UTF-16LE として開く") << QStringLiteral("[a]\n歌");
        QTest::newRow("utf-16be with its mark, lone cr")
            << QByteArray("\xFE\xFF\0a\0\r\0b", 8) << QStringLiteral("UTF-16BE として開く")
            << QStringLiteral("a\nb");
        // A lone surrogate: valid in no encoding the program reads.
        QTest::newRow("broken utf-16le")
            << QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6) << QString() << QString();
        QTest::newRow("binary") << QByteArray("\x00\xFF\xFE\xFD\x80\x00\x81", 7) << QString()
                                << QString();
    }
    void the_offer_names_the_encoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, offer);
        QFETCH(QString, text);
        const QString path = write(QStringLiteral("file.txt"), bytes);
        dialogs().offer_answers.push_back(true);
        window().files().open_path(path);
        QCOMPARE(dialogs().errors.size(), 1);
        if (offer.isEmpty()) {
            QVERIFY(dialogs().offers.isEmpty());
            QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
        } else {
            QCOMPARE(dialogs().offers, QStringList{offer});
            QCOMPARE(window().input_pane().text(), text);
        }
    }

    // Korean with syllables beyond EUC-KR (똠, 햏, 뷁) reads whole in GB18030 too, and the
    // detector cannot tell the two apart: the box offers both, each with its preview, and the
    // one pressed opens the file. Each is converted whole once: the conversion that makes it a
    // candidate gives its preview and the text opened.
    void lookalike_encodings_are_each_offered() {
        const QByteArray korean = QByteArray::fromHex(
            "5b30303a30313a30305d8c63b9e6b0a2c7cfc0c720b8f6c0ba20c8a5c0da20c4c7b4d90d0a"
            "5b30303a30353a30305dc164c0dab4c220b9fdc0bb20b8f4b6f32094ee0d0a");
        const QString hangul =
            QStringLiteral("[00:01:00]똠방각하의 몸은 혼자 컸다\n[00:05:00]햏자는 법을 몰라 뷁\n");
        const QString hanzi =
            QStringLiteral("[00:01:00]宑规阿窍狼 个篮 去磊 那促\n[00:05:00]羋磊绰 过阑 隔扼 旑\n");
        dialogs().offer_choices.push_back(1);
        const QString path = write(QStringLiteral("korean.txt"), korean);
        const std::size_t before = quilmere::text::whole_decodes();
        QVERIFY(window().files().open_path(path));
        QCOMPARE(quilmere::text::whole_decodes() - before, std::size_t{2});
        QCOMPARE(dialogs().offers, (QStringList{QStringLiteral("GB18030 として開く"),
                                                QStringLiteral("CP949 (Korean) として開く")}));
        QCOMPARE(dialogs().previews, (QStringList{hanzi, hangul}));
        QCOMPARE(window().input_pane().text(), hangul);
    }

    // The real box: a button and a headed preview for each offer, OK the default.
    void the_box_shows_each_offer() {
        QList<QAbstractButton*> buttons;
        const auto box = create_offer_box(
            nullptr, QStringLiteral("ファイルを開けません"),
            {QStringLiteral("GB18030 として開く"), QStringLiteral("CP949 (Korean) として開く")},
            {QStringLiteral("<宑规>"), QStringLiteral("똠방")}, &buttons);
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("CP949 (Korean) として開く"));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        const QString informative = box->informativeText();
        QVERIFY2(informative.contains(QStringLiteral("<b>GB18030 として開く</b>")) &&
                     informative.contains(QStringLiteral("<pre>&lt;宑规&gt;</pre>")) &&
                     informative.contains(QStringLiteral("<pre>똠방</pre>")),
                 qPrintable(informative));
    }

    // The preview is the first five lines, however long the file.
    void the_preview_shows_the_first_lines() {
        const QString text = QStringLiteral("一\n二\n三\n四\n五\n六\n七");
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar unit : text) {
            bytes.append(static_cast<char>(unit.unicode() & 0xFF));
            bytes.append(static_cast<char>(unit.unicode() >> 8));
        }
        window().files().open_path(write(QStringLiteral("long.txt"), bytes));
        QCOMPARE(dialogs().previews, QStringList{QStringLiteral("一\n二\n三\n四\n五")});
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
    }

    void a_dropped_file_goes_through_the_same_box() {
        const QString path = write(QStringLiteral("dropped.txt"), SHIFT_JIS_LYRICS);
        drop_file(window(), path);
        QCOMPARE(dialogs().offers, QStringList{SHIFT_JIS_OFFER});
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
        dialogs().offer_answers.push_back(true);
        drop_file(window(), path);
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);
    }

    // The menu item: the open dialog, then the choice with the detected encoding selected and
    // each encoding's preview.
    void opening_with_a_chosen_encoding() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().open_answers.push_back(path);
        dialogs().encoding_answers.push_back(1);
        QAction* item = menu_item(window(), QStringLiteral("ファイル"),
                                  QStringLiteral("文字コードを指定して開く..."));
        QVERIFY(item != nullptr);
        item->trigger();
        QCOMPARE(dialogs().open_titles, QStringList{QStringLiteral("テキストファイルを開く")});
        QCOMPARE(dialogs().encoding_labels, CHOOSABLE);
        QCOMPARE(dialogs().encoding_selected, QList<int>{1});
        QCOMPARE(dialogs().encoding_previews.at(1), SHIFT_JIS_TEXT);
        QCOMPARE(dialogs().encoding_previews.at(0),
                 QStringLiteral("UTF-8 のテキストではありません（11 バイト目）。"));
        QVERIFY(dialogs().errors.isEmpty());
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);
        QCOMPARE(window().output_pane().text(), QStringLiteral("out"));
        window().input_text()->document()->undo();
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
    }

    // OK is offered only for an encoding that reads the file: the preview already says why the
    // others do not, and a second box would only say it again.
    void the_choice_offers_ok_only_where_the_encoding_reads_the_file() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().open_answers.push_back(path);
        window().commands().open_file_with_encoding->trigger();
        QCOMPARE(dialogs().encoding_readable.size(), CHOOSABLE.size());
        QVERIFY(!dialogs().encoding_readable.at(0));  // UTF-8
        QVERIFY(dialogs().encoding_readable.at(1));   // Shift_JIS

        EncodingDialog dialog(
            CHOOSABLE, 0, [](int index) { return QString::number(index); },
            [](int index) { return index == 1; });
        QVERIFY(!dialog.ok_button()->isEnabled());
        dialog.choice()->setCurrentIndex(1);
        QVERIFY(dialog.ok_button()->isEnabled());
        QCOMPARE(dialog.preview_text()->toPlainText(), QStringLiteral("1"));
        dialog.choice()->setCurrentIndex(2);
        QVERIFY(!dialog.ok_button()->isEnabled());
    }

    // Through the offer, the file is converted whole once: the conversion that confirms the
    // detector's guess gives the text that is opened.
    void opening_through_the_offer_decodes_once() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().offer_answers.push_back(true);
        const std::size_t before = quilmere::text::whole_decodes();
        QVERIFY(window().files().open_path(path));
        QCOMPARE(quilmere::text::whole_decodes() - before, std::size_t{1});
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);
    }

    // The choice of encoding decodes the file once in each encoding that reads it whole,
    // however often the detector, the previews and the opening ask for that encoding.
    void choosing_an_encoding_decodes_each_encoding_once() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        std::size_t readers = 0;
        for (const auto& info : quilmere::text::choosable_encodings()) {
            if (quilmere::text::is_valid_in(SHIFT_JIS_LYRICS.toStdString(), info.encoding)) {
                ++readers;
            }
        }
        dialogs().open_answers.push_back(path);
        dialogs().encoding_answers.push_back(1);
        const std::size_t before = quilmere::text::whole_decodes();
        window().commands().open_file_with_encoding->trigger();
        QCOMPARE(quilmere::text::whole_decodes() - before, readers);
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);
    }

    // Not valid in the chosen encoding: the error box with the offset; or cancelled: nothing.
    void a_wrong_or_no_choice_changes_nothing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("error");  // empty: no box
        // 0x8F starts a three-byte sequence in EUC-JP; 0x91 0x82 after it is invalid.
        QTest::newRow("euc-jp") << 2 << QStringLiteral("EUC-JP のテキストではありません（");
        QTest::newRow("utf-8") << 0
                               << QStringLiteral("UTF-8 のテキストではありません（11 バイト目）");
        QTest::newRow("cancel") << -1 << QString();
    }
    void a_wrong_or_no_choice_changes_nothing() {
        QFETCH(int, answer);
        QFETCH(QString, error);
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().open_answers.push_back(path);
        dialogs().encoding_answers.push_back(answer);
        window().commands().open_file_with_encoding->trigger();
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
        QVERIFY(dialogs().offers.isEmpty());
        if (error.isEmpty()) {
            QVERIFY(dialogs().errors.isEmpty());
        } else {
            QCOMPARE(dialogs().errors.size(), 1);
            QVERIFY2(dialogs().errors.constFirst().contains(error),
                     qPrintable(dialogs().errors.constFirst()));
            QVERIFY(dialogs().errors.constFirst().contains(QStringLiteral(" バイト目）")));
        }
    }

    void a_cancelled_open_dialog_asks_nothing_more() {
        window().commands().open_file_with_encoding->trigger();
        QVERIFY(dialogs().encoding_labels.isEmpty());
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));
    }

    // `quilmere FILE`: opened as 開く would; a second file is not opened and is named in the
    // line for standard error.
    void the_command_line_file_opens_like_open() {
        const QString sjis = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        const QString utf8 = write(QStringLiteral("utf8.txt"), QByteArray("a\r\nb"));
        QStringList warnings;
        const auto warn = [&warnings](const QString& line) { warnings.append(line); };
        open_command_line_files(window(), {}, warn);
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept"));

        open_command_line_files(window(), {utf8}, warn);
        QCOMPARE(window().input_pane().text(), QStringLiteral("a\nb"));
        QVERIFY(warnings.isEmpty());

        // A name relative to the working directory, as a shell gives it.
        dialogs().offer_answers.push_back(true);
        open_command_line_files(window(), {QStringLiteral("sjis.txt"), utf8}, warn);
        QCOMPARE(dialogs().offers, QStringList{SHIFT_JIS_OFFER});
        QVERIFY(dialogs().errors.constFirst().contains(QDir::toNativeSeparators(sjis)));
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);
        QCOMPARE(
            warnings,
            QStringList{QStringLiteral("quilmere: only one file is opened; ignored: ") + utf8});
        QCOMPARE(window().output_pane().text(), QStringLiteral("out"));
    }

    // The dialogs start in the folder of the file last opened or saved; a failed open or save
    // leaves it.
    void dialogs_start_where_the_last_file_was() {
        QDir(fresh_->directory.path()).mkpath(QStringLiteral("songs/old"));
        const QString opened = write(QStringLiteral("songs/a.txt"), QByteArray("a"));
        window().files().open_path(opened);
        window().files().open_path(fresh_->directory.file(QStringLiteral("missing.txt")));
        dialogs().open_answers.push_back(
            write(QStringLiteral("songs/old/sjis.txt"), SHIFT_JIS_LYRICS));
        dialogs().encoding_answers.push_back(1);
        window().commands().open_file_with_encoding->trigger();
        dialogs().save_answers.push_back(fresh_->directory.file(QStringLiteral("out.txt")));
        window().commands().save_output->trigger();
        dialogs().save_answers.push_back(fresh_->directory.file(QStringLiteral("no/such/out.txt")));
        window().commands().save_output->trigger();
        const QString root = QFileInfo(fresh_->directory.path()).absoluteFilePath();
        QCOMPARE(dialogs().start_folders,
                 (QStringList{root + "/songs", root + "/songs/old", root}));
    }

    // The real dialogs start in the folder they are given.
    void real_dialogs_start_in_the_folder() {
        const QString folder = fresh_->directory.path();
        QCOMPARE(QFileInfo(create_open_dialog(nullptr, "t", "Text File (*.txt)", folder)
                               ->directory()
                               .absolutePath()),
                 QFileInfo(folder));
        QCOMPARE(QFileInfo(create_save_dialog(nullptr, "Text File (*.txt)", "txt", folder)
                               ->directory()
                               .absolutePath()),
                 QFileInfo(folder));
    }

    // 最近使ったファイル: the last ten files opened or saved, newest first, each once; they are
    // there for the next window too.
    void recent_files_list_the_last_ten() {
        QStringList paths;
        for (int i = 0; i < 12; ++i) {
            paths.append(write(QStringLiteral("%1.txt").arg(i), QByteArray::number(i)));
            window().files().open_path(paths.last());
        }
        window().files().open_path(paths.at(5));
        dialogs().save_answers.push_back(fresh_->directory.file(QStringLiteral("saved.txt")));
        window().commands().save_output->trigger();
        window().files().open_path(fresh_->directory.file(QStringLiteral("never.txt")));
        const QStringList expected{
            QDir::toNativeSeparators(fresh_->directory.file(QStringLiteral("saved.txt"))),
            QDir::toNativeSeparators(paths.at(5)),
            QDir::toNativeSeparators(paths.at(11)),
            QDir::toNativeSeparators(paths.at(10)),
            QDir::toNativeSeparators(paths.at(9)),
            QDir::toNativeSeparators(paths.at(8)),
            QDir::toNativeSeparators(paths.at(7)),
            QDir::toNativeSeparators(paths.at(6)),
            QDir::toNativeSeparators(paths.at(4)),
            QDir::toNativeSeparators(paths.at(3)),
        };
        QCOMPARE(recent_items(window()), expected);
        fresh_->window.reset();
        fresh_->show();
        QCOMPARE(recent_items(window()), expected);
        // Settings.json knows nothing of them.
        QVERIFY(
            !read_file(fresh_->directory.file(QStringLiteral("settings.json"))).contains("0.txt"));
    }

    // A file opened in another encoding opens in it again from the recent files, without the
    // error box; a file that was changed meanwhile and no longer reads in it opens as 開く does.
    void a_recent_file_keeps_its_encoding() {
        const QString path = write(QStringLiteral("sjis.txt"), SHIFT_JIS_LYRICS);
        dialogs().offer_answers.push_back(true);
        QVERIFY(window().files().open_path(path));
        QCOMPARE(dialogs().errors.size(), 1);
        window().input_pane().replace_text(QStringLiteral("kept"));
        recent_menu(window())->actions().at(0)->trigger();
        QCOMPARE(dialogs().errors.size(), 1);
        QCOMPARE(window().input_pane().text(), SHIFT_JIS_TEXT);

        write_file(path, QByteArrayLiteral("[00:01:00]\xE6\xAD\x8C\n"));  // 歌 in UTF-8
        recent_menu(window())->actions().at(0)->trigger();
        QCOMPARE(window().input_pane().text(), QStringLiteral("[00:01:00]歌\n"));
        QCOMPARE(dialogs().errors.size(), 1);
        // Read as UTF-8 now, it is kept so.
        write_file(path, SHIFT_JIS_LYRICS);
        recent_menu(window())->actions().at(0)->trigger();
        QCOMPARE(dialogs().errors.size(), 2);
    }

    void a_recent_file_opens_or_if_gone_is_reported_and_leaves_the_list() {
        const QString kept = write(QStringLiteral("kept.txt"), QByteArray("kept\r\nfile"));
        const QString gone = write(QStringLiteral("gone.txt"), QByteArray("gone"));
        window().files().open_path(kept);
        window().files().open_path(gone);
        QFile::remove(gone);
        window().input_pane().replace_text(QStringLiteral("before"));
        recent_menu(window())->actions().at(0)->trigger();
        QCOMPARE(window().input_pane().text(), QStringLiteral("before"));
        QCOMPARE(dialogs().errors.size(), 1);
        QVERIFY(dialogs().errors.constFirst().contains(QDir::toNativeSeparators(gone)));
        QVERIFY(dialogs().errors.constFirst().contains(QStringLiteral("ファイルが見つかりません")));
        QCOMPARE(recent_items(window()), QStringList{QDir::toNativeSeparators(kept)});
        recent_menu(window())->actions().at(0)->trigger();
        QCOMPARE(window().input_pane().text(), QStringLiteral("kept\nfile"));
    }

  private:
    static QMenu* recent_menu(const MainWindow& window) {
        QAction* item =
            menu_item(window, QStringLiteral("ファイル"), QStringLiteral("最近使ったファイル"));
        return item != nullptr ? item->menu() : nullptr;
    }
    static QStringList recent_items(const MainWindow& window) {
        QStringList items;
        QMenu* menu = recent_menu(window);
        if (menu == nullptr) {
            return {QStringLiteral("(no menu)")};
        }
        for (const QAction* item : menu->actions()) {
            items.append(item->text());
        }
        return items;
    }

    MainWindow& window() { return *fresh_->window; }
    FakeDialogs& dialogs() { return *fresh_->dialogs; }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = fresh_->directory.file(name);
        write_file(path, bytes);
        return path;
    }

    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(EncodingOpenTest)
#include "encoding_open_test.moc"
