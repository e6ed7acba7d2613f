// ファイル → 書き出し on the real window: the output's pages as SRT, WebVTT and ASS karaoke,
// through the save dialog, byte for byte; the karaoke screen's look in the ASS style; a text
// that cannot be timed refused with its line, and what was left out said.

#include <QtTest>

#include "ui/editor/editor_pane.h"
#include "ui/karaoke/karaoke_look.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

const QString SONG = QStringLiteral(
    "[00:01:00]夜[00:01:50]空[00:02:00]に[00:02:40]\n"
    "[00:02:60]星[00:03:00]が[00:03:50]\n"
    "[00:06:00]ひとつ[00:07:00]");

}  // namespace

class ExportWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        fresh_ = std::make_unique<FreshWindow>();
        MainWindow& window = fresh_->show();
        window.input_pane().replace_text(SONG);
        window.commands().auto_format->trigger();
    }
    void cleanup() { fresh_.reset(); }

    void each_format_writes_the_pages_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("srt") << "SRT 字幕 (*.srt)..."
                             << "SRT 字幕 (*.srt)"
                             << "srt"
                             << QByteArray(
                                    "1\n00:00:00,000 --> 00:00:03,500\n夜空に\n星が\n\n"
                                    "2\n00:00:05,000 --> 00:00:07,000\nひとつ\n\n");
        QTest::newRow("vtt") << "WebVTT 字幕 (*.vtt)..."
                             << "WebVTT 字幕 (*.vtt)"
                             << "vtt"
                             << QByteArray(
                                    "WEBVTT\n\n00:00:00.000 --> 00:00:03.500\n"
                                    "<00:00:01.000>夜<00:00:01.500>空<00:00:02.000>に\n"
                                    "<00:00:02.600>星<00:00:03.000>が\n\n"
                                    "00:00:05.000 --> 00:00:07.000\n<00:00:06.000>ひとつ\n\n");
    }
    // The worked example, through the menu and the save dialog.
    void each_format_writes_the_pages() {
        QFETCH(QString, item);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, written);
        const QString path = fresh_->directory.file(QStringLiteral("song.") + suffix);
        fresh_->dialogs->save_answers.push_back(path);
        export_item(item)->trigger();
        QCOMPARE(fresh_->dialogs->save_filters, QStringList{filter});
        QCOMPARE(fresh_->dialogs->save_suffixes, QStringList{suffix});
        QCOMPARE(read_file(path), written);
        QVERIFY(fresh_->dialogs->errors.isEmpty());
        QVERIFY(fresh_->dialogs->informations.isEmpty());
    }

    // ASS: the Dialogue lines of the worked example, in the karaoke screen's font and colours.
    void ass_takes_the_screens_look() {
        KaraokeLook look;
        look.sung = QColor(0x10, 0x20, 0x30);
        look.unsung = QColor(0xfe, 0xfd, 0xfc);
        look.font_family = QStringLiteral("Noto Sans Mono CJK JP");
        save_karaoke_look(look);
        const QString path = fresh_->directory.file(QStringLiteral("song.ass"));
        fresh_->dialogs->save_answers.push_back(path);
        export_item(QStringLiteral("ASS カラオケ字幕 (*.ass)..."))->trigger();
        const QByteArray ass = read_file(path);
        QVERIFY(ass.startsWith("[Script Info]\nScriptType: v4.00+\n"));
        QVERIFY(ass.contains("Style: Karaoke,Noto Sans Mono CJK JP,80,&H00302010,&H00FCFDFE,"));
        QVERIFY(ass.endsWith(
            "Dialogue: 0,0:00:00.00,0:00:03.50,Karaoke,,0,0,180,,{\\k100}{\\kf50}夜{\\kf50}空"
            "{\\kf40}に\n"
            "Dialogue: 0,0:00:00.00,0:00:03.50,Karaoke,,0,0,60,,{\\k260}{\\kf40}星{\\kf50}が\n"
            "Dialogue: 0,0:00:05.00,0:00:07.00,Karaoke,,0,0,60,,{\\k100}{\\kf100}ひとつ\n"));
        QVERIFY(!ass.startsWith("\xEF\xBB\xBF"));
    }

    // Refused before the dialog: the lines that cannot be timed are named.
    void a_text_that_cannot_be_timed_is_refused() {
        MainWindow& window = *fresh_->window;
        window.output_pane().replace_text(QStringLiteral("[00:01:00]a\n[00:05:00]b[00:02:00]"));
        export_item(QStringLiteral("SRT 字幕 (*.srt)..."))->trigger();
        QVERIFY(fresh_->dialogs->save_filters.isEmpty());
        QCOMPARE(fresh_->dialogs->errors,
                 QStringList{QStringLiteral("字幕に書き出せません。\n2 行目: 時刻が逆順です")});
    }

    // What could not go into the file is said after the save: ruby has no place in SRT.
    void what_was_left_out_is_said() {
        MainWindow& window = *fresh_->window;
        window.output_pane().replace_text(SONG + QStringLiteral("\n@Ruby1=空,そら"));
        fresh_->dialogs->save_answers.push_back(fresh_->directory.file(QStringLiteral("a.srt")));
        export_item(QStringLiteral("SRT 字幕 (*.srt)..."))->trigger();
        QCOMPARE(fresh_->dialogs->informations,
                 QStringList{QStringLiteral("書き出さなかったもの: ルビの行 1\n"
                                            "（ルビは WebVTT にだけ書けます）")});
    }

  private:
    QAction* export_item(const QString& text) {
        for (QAction* top : fresh_->window->menuBar()->actions()) {
            if (top->text() != QStringLiteral("ファイル")) {
                continue;
            }
            for (QAction* item : top->menu()->actions()) {
                if (item->menu() != nullptr && item->text() == QStringLiteral("書き出し")) {
                    for (QAction* format : item->menu()->actions()) {
                        if (format->text() == text) {
                            return format;
                        }
                    }
                }
            }
        }
        qFatal("no item %s", qPrintable(text));
    }

    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(ExportWindowTest)
#include "export_window_test.moc"
