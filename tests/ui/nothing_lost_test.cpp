// Nothing lost, nothing hidden, on the real window: an unsaved output kept on closing and
// offered back, the status bar's account of the texts, the save dialog's name, and a guide the
// desktop cannot open.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QtTest>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/window/document_status.h"
#include "ui/window/notice_bar.h"
#include "ui/window/readme.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

const QString SONG = QStringLiteral("[00:01:00]一\n[00:02:00]二\n[00:05:00]三");

// Presses the bar's button with this text.
void answer(NoticeBar& bar, const QString& text) {
    for (QPushButton* button : bar.buttons()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button %1 on the bar").arg(text)));
}

}  // namespace

class NothingLostTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    // Closed with an output nobody saved, the window keeps both texts; the next one offers
    // them back, and 復元 puts each back as one undo step.
    void an_unsaved_output_is_offered_back() {
        MainWindow& first = fresh_->show();
        QVERIFY(first.notice_bar()->isHidden());
        first.input_pane().replace_text(SONG);
        first.commands().auto_format->trigger();
        QTest::keyClicks(first.output_text(), QStringLiteral("x"));
        const QString output = first.output_pane().text();
        first.close();

        MainWindow& second = fresh_->show();
        NoticeBar& bar = *second.notice_bar();
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.message(), QStringLiteral("前回保存しなかった出力があります"));
        QCOMPARE(bar.buttons().size(), 2);
        QCOMPARE(second.input_pane().text(), QString());
        answer(bar, QStringLiteral("復元"));
        QVERIFY(bar.isHidden());
        QCOMPARE(second.input_pane().text(), SONG);
        QCOMPARE(second.output_pane().text(), output);
        second.input_text()->undo();
        QCOMPARE(second.input_pane().text(), QString());
        second.output_text()->undo();
        QCOMPARE(second.output_pane().text(), QString());
        second.close();

        // Answered, and nothing unsaved at the close: no offer again.
        QVERIFY(fresh_->show().notice_bar()->isHidden());
    }

    // 破棄 forgets them; an output saved as it stands, or none, is not kept either.
    void discarded_saved_or_empty_outputs_are_not_offered() {
        MainWindow& first = fresh_->show();
        first.output_pane().replace_text(SONG);
        first.close();
        answer(*fresh_->show().notice_bar(), QStringLiteral("破棄"));
        QCOMPARE(fresh_->window->output_pane().text(), QString());
        fresh_->window->close();
        QVERIFY(fresh_->show().notice_bar()->isHidden());

        MainWindow& saving = *fresh_->window;
        saving.output_pane().replace_text(SONG);
        fresh_->dialogs->save_answers.push_back(fresh_->directory.file(QStringLiteral("out.txt")));
        saving.commands().save_output->trigger();
        saving.close();
        QVERIFY(fresh_->show().notice_bar()->isHidden());
    }

    // Which song the input is, whether the output is saved and where, each save confirmed, and
    // an output left over from another text.
    void the_status_bar_tells_the_texts() {
        const QString song = fresh_->directory.file(QStringLiteral("song.lrc"));
        write_file(song, SONG.toUtf8());
        const QString other = fresh_->directory.file(QStringLiteral("other.txt"));
        write_file(other, QByteArrayLiteral("[00:09:00]x\n"));
        MainWindow& window = fresh_->show();
        DocumentStatus& status = window.document_status();
        QCOMPARE(status.input_text(), QStringLiteral("入力: 貼り付け"));
        QCOMPARE(status.output_text(), QStringLiteral("出力: なし"));

        QVERIFY(window.files().open_path(song));
        settle(window);
        QCOMPARE(status.input_text(), QStringLiteral("入力: song.lrc"));
        window.commands().auto_format->trigger();
        settle(window);
        QCOMPARE(status.output_text(), QStringLiteral("出力: 未保存"));

        const QString out = fresh_->directory.file(QStringLiteral("out.txt"));
        fresh_->dialogs->save_answers.push_back(out);
        window.commands().save_output->trigger();
        QCOMPARE(fresh_->dialogs->save_names.last(), QStringLiteral("song.txt"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("保存しました: out.txt"));
        QCOMPARE(status.output_text(),
                 QStringLiteral("出力: 保存済み（%1）").arg(QDir::toNativeSeparators(out)));
        QTest::keyClick(window.output_text(), Qt::Key_X);
        settle(window);
        QCOMPARE(status.output_text(), QStringLiteral("出力: 未保存"));

        // Another file opened over the output: the output is of the text before.
        QVERIFY(status.warning_text().isEmpty());
        QVERIFY(window.files().open_path(other));
        QCOMPARE(status.warning_text(), QStringLiteral("出力は前の入力のものです"));
        window.commands().auto_format->trigger();
        QVERIFY(status.warning_text().isEmpty());
        fresh_->dialogs->save_answers.push_back(QString());
        window.commands().save_output->trigger();
        QCOMPARE(fresh_->dialogs->save_names.last(), QStringLiteral("out.txt"));

        window.commands().clear_all->trigger();
        settle(window);
        QCOMPARE(status.input_text(), QStringLiteral("入力: 貼り付け"));
        QCOMPARE(status.output_text(), QStringLiteral("出力: なし"));
    }

    // A desktop that cannot open the guide (no xdg-open, say) is said so, with the guide's path.
    void a_guide_the_desktop_cannot_open_is_reported() {
        const QString folder = fresh_->directory.path();
        write_file(fresh_->directory.file(QString::fromUtf8(README_FILE)), "guide\n");
        FakeDialogs dialogs;
        open_readme_in(folder, nullptr, dialogs);
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(dialogs.opened_urls.size(), 1);
        dialogs.desktop_opens = false;
        open_readme_in(folder, nullptr, dialogs);
        QCOMPARE(dialogs.errors,
                 QStringList{QStringLiteral("read me.txt を開けません\n%1")
                                 .arg(QDir::toNativeSeparators(
                                     QDir(folder).filePath(QString::fromUtf8(README_FILE))))});
    }

  private:
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(NothingLostTest)
#include "nothing_lost_test.moc"
