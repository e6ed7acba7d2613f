// @ lines (ruby, song information) on the real window: ツール → 「@ 行を歌詞と分ける」, the offer
// in the bar above the input, and the aids reading the text the same way.

#include <QPushButton>
#include <QtTest>

#include "hover_probe.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pages/page_marks.h"
#include "ui/pauses/pause_chart.h"
#include "ui/window/notice_bar.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

const QString SONG = QStringLiteral(
    "@Title=島の歌\n"
    "[00:01:00]島[00:02:00]島[00:03:00]\n"
    "[00:03:50]海[00:04:00]\n"
    "[00:04:10]空[00:05:00]\n"
    "@Ruby1=島,しま,,[00:02:00]\n"
    "@Ruby2=島,じ[00:00:50]ま,[00:02:00]");

const QString APART = QStringLiteral(
    "@Title=島の歌\n"
    "\n"
    "[00:01:00]島[00:02:00]島[00:03:00]\n"
    "[00:03:50]海[00:04:00]\n"
    "\n"
    "[00:04:10]空[00:05:00]\n"
    "\n"
    "@Ruby1=島,しま,,[00:02:00]\n"
    "@Ruby2=島,じ[00:00:50]ま,[00:02:00]");

const QString AS_LYRICS = QStringLiteral(
    "@Title=島の歌\n"
    "[00:01:00]島[00:02:00]島[00:03:00]\n"
    "\n"
    "[00:03:50]海[00:04:00]\n"
    "[00:04:10]空[00:05:00]\n"
    "\n"
    "@Ruby1=島,しま,,[00:02:00]\n"
    "@Ruby2=島,じ[00:00:50]ま,[00:02:00]");

void press(NoticeBar& bar, const QString& text) {
    for (QPushButton* button : bar.buttons()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(text));
}

}  // namespace

class AtLinesWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    // Off at first, as ever; the item formats the untouched output again, kept for next time.
    void the_choice_formats_the_song_either_way() {
        MainWindow& window = fresh_->show();
        QAction* item = window.commands().toggle_at_lines_apart;
        QCOMPARE(menu_item(window, QStringLiteral("ツール"), QStringLiteral("@ 行を歌詞と分ける")),
                 item);
        QVERIFY(item->isCheckable() && !item->isChecked());
        window.input_pane().replace_text(SONG);
        window.commands().auto_format->trigger();
        QCOMPARE(window.output_pane().text(), AS_LYRICS);
        item->trigger();
        QCOMPARE(window.output_pane().text(), APART);
        window.output_text()->undo();
        QCOMPARE(window.output_pane().text(), AS_LYRICS);
        window.close();
        QVERIFY(fresh_->show().commands().toggle_at_lines_apart->isChecked());
    }

    // The bar offers the choice for a text with @ lines, once: 分ける turns it on, このまま
    // leaves it off and is not asked again for that text.
    void the_bar_offers_the_choice() {
        MainWindow& window = fresh_->show();
        NoticeBar& bar = *window.notice_bar();
        window.input_pane().replace_text(QStringLiteral("[00:01:00]a\n[00:02:00]b"));
        settle(window);
        QVERIFY(bar.isHidden());
        window.input_pane().replace_text(SONG);
        settle(window);
        QVERIFY(bar.isVisible());
        QCOMPARE(
            bar.message(),
            QStringLiteral("@ 行（ルビ・曲の情報）が 3 行あります。歌詞と分けて整形しますか？"));
        press(bar, QStringLiteral("このまま"));
        QVERIFY(bar.isHidden());
        QVERIFY(!window.commands().toggle_at_lines_apart->isChecked());
        window.input_pane().rewrite_text(SONG + QStringLiteral("\n@Artist=x"));
        settle(window);
        QVERIFY(bar.isHidden());

        // Emptied, the input may be offered again; 分ける turns the choice on.
        window.commands().clear_all->trigger();
        window.input_pane().replace_text(SONG);
        settle(window);
        QVERIFY(bar.isVisible());
        press(bar, QStringLiteral("分ける"));
        QVERIFY(window.commands().toggle_at_lines_apart->isChecked());
        window.input_pane().replace_text(SONG + QStringLiteral("\n"));
        settle(window);
        QVERIFY(bar.isHidden());
    }

    // With the choice on, the page check and the chart read the text as the formatter does:
    // the ruby block reports nothing, and its tags make no pauses.
    void the_aids_read_the_text_apart() {
        MainWindow& window = fresh_->show();
        window.commands().show_pause_chart->trigger();
        window.output_pane().replace_text(APART);
        window.input_pane().replace_text(SONG);
        settle(window);
        const std::size_t as_lyrics = window.page_marks().count();
        QVERIFY(as_lyrics > 0);
        const QString counts = window.pause_chart()->counts_text();
        window.commands().toggle_at_lines_apart->trigger();
        settle(window);
        QCOMPARE(window.page_marks().count(), std::size_t{0});
        QVERIFY(window.pause_chart()->counts_text() != counts);
        // The blank lines of the output the formatter makes: after the title, between the two
        // pages, before the ruby block.
        QCOMPARE(window.pause_chart()->counts_text(), QStringLiteral("段落 4 ・ 空行 3"));
    }

    // The blank lines around the @ blocks say which block they stand by.
    void the_blank_lines_tell_the_blocks() {
        MainWindow& window = fresh_->show();
        window.commands().toggle_at_lines_apart->trigger();
        window.output_pane().replace_text(APART);
        settle(window);
        QCOMPARE(hover(*window.output_text(), 2), QStringLiteral("ヘッダー行の後"));
        QCOMPARE(hover(*window.output_text(), 7), QStringLiteral("@ 行の前"));
        QCOMPARE(hover(*window.output_text(), 5), QStringLiteral("2 行ごと"));
    }

  private:
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(AtLinesWindowTest)
#include "at_lines_window_test.moc"
