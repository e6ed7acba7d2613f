// The tag form on the real main window: the タグの形式 submenu and its QSettings, the output
// formatted again when the form changes, the chart's 「LRC として読む」, and what the editors
// show in the LRC form (blue word tags, intervals marked in the pause column and the tooltips).

#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTextCursor>
#include <QtTest>

#include "hover_probe.h"
#include "text/lyrics/tags/tag_form.h"
#include "ui/editor/decorations.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_column.h"
#include "ui/session/format_parameters.h"
#include "ui/window/notice_bar.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;
using quilmere::text::TagForm;

namespace {

// An LRC song with header lines, word tags, a line with its start only, an end stamp, an empty
// timed line and a repeat line; at 00:02:10 and interval 2 it gives SONG_FORMATTED.
const QString SONG = QStringLiteral(
    "[ti:Morning Song]\n"
    "[ar:Someone]\n"
    "[offset:+200]\n"
    "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n"
    "[00:14.50]Second line, start only\n"
    "[00:16.00]Third line[00:18.40]\n"
    "[00:19.00]Fourth line\n"
    "[00:23.50]\n"
    "[00:27.00][01:30.00]Chorus sung twice\n"
    "[00:31.00]Last line\n");

const QString SONG_FORMATTED = QStringLiteral(
    "[ti:Morning Song]\n"
    "[ar:Someone]\n"
    "[offset:+200]\n"
    "\n"
    "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n"
    "\n"
    "[00:14.50]Second line, start only\n"
    "[00:16.00]Third line[00:18.40]\n"
    "\n"
    "[00:19.00]Fourth line\n"
    "[00:23.50]\n"
    "[00:27.00][01:30.00]Chorus sung twice\n"
    "\n"
    "[00:31.00]Last line");

QSettings user_settings() {
    return {QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quilmere"),
            QStringLiteral("quilmere")};
}

// The submenu ツール → タグの形式.
QMenu* tags_menu(const MainWindow& window) {
    QAction* item = menu_item(window, QStringLiteral("ツール"), QStringLiteral("タグの形式"));
    return item != nullptr ? item->menu() : nullptr;
}

QAction* tags_item(const MainWindow& window, const QString& text) {
    QMenu* menu = tags_menu(window);
    if (menu == nullptr) {
        qFatal("no タグの形式 submenu");
    }
    for (QAction* item : menu->actions()) {
        if (item->text() == text) {
            return item;
        }
    }
    qFatal("no item %s in タグの形式", qPrintable(text));
}

QAction* standard_item(const MainWindow& window) {
    return tags_item(window, QStringLiteral("標準 [mm:ss:SS]"));
}
QAction* lrc_item(const MainWindow& window) {
    return tags_item(window, QStringLiteral("LRC [mm:ss.xx]"));
}
QAction* timed_breaks_item(const MainWindow& window) {
    return tags_item(window, QStringLiteral("空行に時刻を付ける"));
}
QAction* expand_repeats_item(const MainWindow& window) {
    return tags_item(window, QStringLiteral("繰り返し行を展開する"));
}

// "number figure" for each pause on screen, with " bold" where it reaches the threshold.
QStringList figures(const LyricEditor& editor) {
    QStringList shown;
    for (const PauseColumn::Entry& entry : PauseColumn::of(editor)->visible_pauses()) {
        shown.append(QStringLiteral("%1 %2%3")
                         .arg(entry.number)
                         .arg(entry.figure, entry.reaches ? QStringLiteral(" bold") : QString()));
    }
    return shown;
}

// The texts that the editor shows as time tags.
QStringList blue_texts(const LyricEditor& editor) {
    QStringList texts;
    for (const QTextEdit::ExtraSelection& selection : editor.extraSelections()) {
        if (selection.format.property(STYLE_NAME_PROPERTY).toString() ==
                QLatin1String(TIME_TAG_STYLE) &&
            selection.format.foreground().color() == TIME_TAG_COLOR) {
            texts.append(selection.cursor.selectedText());
        }
    }
    return texts;
}

// How many pixels of the editor's viewport are painted blue between the document positions
// `from` and `to` of one line.
int blue_pixels(LyricEditor& editor, int from, int to) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(from);
    const QRect start = editor.cursorRect(cursor);
    cursor.setPosition(to);
    const QRect end = editor.cursorRect(cursor);
    const QImage image = editor.viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    int blue = 0;
    for (int y = qRound(start.top() * scale); y < qRound(start.bottom() * scale); ++y) {
        for (int x = qRound((start.left() + 2) * scale); x < qRound((end.left() - 1) * scale);
             ++x) {
            const QColor pixel = image.pixelColor(x, y);
            blue += pixel.blue() > 150 && pixel.red() < 100 && pixel.green() < 100 ? 1 : 0;
        }
    }
    return blue;
}

}  // namespace

class TagFormTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() { fresh_.reset(); }

    // Two radio items, the standard form at first, then the LRC form's two choices, which the
    // standard form leaves disabled; each item is one of the window's commands.
    void the_submenu_holds_the_forms_and_the_choices() {
        MainWindow& window = fresh_->show();
        QMenu* menu = tags_menu(window);
        QVERIFY(menu != nullptr);
        QStringList items;
        for (QAction* item : menu->actions()) {
            items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        QCOMPARE(items, QStringList({"標準 [mm:ss:SS]", "LRC [mm:ss.xx]", "-", "空行に時刻を付ける",
                                     "繰り返し行を展開する"}));
        for (QAction* item : menu->actions()) {
            QVERIFY(item->isSeparator() ||
                    (item->isCheckable() && window.actions().contains(item)));
        }
        QVERIFY(standard_item(window)->actionGroup() != nullptr);
        QVERIFY(standard_item(window)->actionGroup()->isExclusive());
        QCOMPARE(lrc_item(window)->actionGroup(), standard_item(window)->actionGroup());
        QVERIFY(standard_item(window)->isChecked());
        QVERIFY(!lrc_item(window)->isChecked());
        QVERIFY(!timed_breaks_item(window)->isEnabled());
        QVERIFY(!expand_repeats_item(window)->isEnabled());

        lrc_item(window)->trigger();
        QCOMPARE(window.parameters().tag_form(), TagForm::lrc);
        QVERIFY(!standard_item(window)->isChecked());
        QVERIFY(timed_breaks_item(window)->isEnabled());
        QVERIFY(expand_repeats_item(window)->isEnabled());
        timed_breaks_item(window)->trigger();
        QVERIFY(window.parameters().timed_breaks());

        // Back to the standard form: the choice stays set for the LRC form, but does nothing.
        standard_item(window)->trigger();
        QCOMPARE(window.parameters().tag_form(), TagForm::standard);
        QVERIFY(lrc_item(window)->isChecked() == false);
        QVERIFY(!timed_breaks_item(window)->isEnabled());
        QVERIFY(timed_breaks_item(window)->isChecked());
        QCOMPARE(window.parameters().format_choices().timed_breaks, false);
    }

    // The form and the two choices survive a restart in QSettings; settings.json does not
    // change for them.
    void the_choices_are_kept_in_qsettings() {
        {
            MainWindow& window = fresh_->show();
            lrc_item(window)->trigger();
            expand_repeats_item(window)->trigger();
            window.commands().exit->trigger();
            fresh_->window.reset();
        }
        const QByteArray json = read_file(fresh_->directory.file(QStringLiteral("settings.json")));
        QVERIFY(!json.isEmpty());
        QVERIFY(!json.contains("lrc") && !json.contains("tag") && !json.contains("expand"));
        QCOMPARE(user_settings().value("tags/form").toString(), QStringLiteral("lrc"));

        MainWindow& again = fresh_->show();
        QVERIFY(lrc_item(again)->isChecked());
        QVERIFY(!standard_item(again)->isChecked());
        QVERIFY(expand_repeats_item(again)->isChecked());
        QVERIFY(!timed_breaks_item(again)->isChecked());
        QCOMPARE(again.parameters().tag_form(), TagForm::lrc);
        QCOMPARE(again.input_text()->tag_form(), TagForm::lrc);
        QCOMPARE(again.output_text()->tag_form(), TagForm::lrc);

        standard_item(again)->trigger();
        QCOMPARE(user_settings().value("tags/form").toString(), QStringLiteral("standard"));
        QCOMPARE(user_settings().value("tags/expand_repeats").toBool(), true);
    }

    // The song of the README: 自動整形 in the LRC form, then with each choice.
    void the_song_is_formatted_in_the_lrc_form() {
        MainWindow& window = song_window();
        lrc_item(window)->trigger();
        window.commands().auto_format->trigger();
        QCOMPARE(window.output_pane().text(), SONG_FORMATTED);

        // Timed breaks: the line that ends with its own tag before a pause break gets an empty
        // timed line; the count's breaks stay plain.
        timed_breaks_item(window)->trigger();
        QString timed = SONG_FORMATTED;
        timed.replace(QStringLiteral("world<00:12.20>\n"),
                      QStringLiteral("world<00:12.20>\n[00:12.20]\n"));
        QCOMPARE(window.output_pane().text(), timed);

        // Expanded repeats: the chorus sung again at 01:30 comes last.
        timed_breaks_item(window)->trigger();
        expand_repeats_item(window)->trigger();
        const QString expanded = window.output_pane().text();
        QVERIFY2(expanded.contains(QStringLiteral("\n[00:27.00]Chorus sung twice\n")),
                 qPrintable(expanded));
        QVERIFY2(expanded.endsWith(QStringLiteral("\n[01:30.00]Chorus sung twice")),
                 qPrintable(expanded));
        QVERIFY(!expanded.contains(QStringLiteral("[00:27.00][01:30.00]")));
        // The input is not changed.
        QCOMPARE(window.input_pane().text(), SONG);
    }

    // An output that 自動整形 made and nobody has touched follows the form, one undo step each
    // time; an edited output is left alone.
    void switching_the_form_formats_an_untouched_output_again() {
        MainWindow& window = song_window();
        window.commands().auto_format->trigger();
        const QString standard = window.output_pane().text();
        QVERIFY(standard != SONG_FORMATTED);

        lrc_item(window)->trigger();
        QCOMPARE(window.output_pane().text(), SONG_FORMATTED);
        window.output_text()->document()->undo();
        QCOMPARE(window.output_pane().text(), standard);
        window.output_text()->document()->redo();
        QCOMPARE(window.output_pane().text(), SONG_FORMATTED);

        // Typed in: neither the form nor a choice touches it any more.
        LyricEditor& output = *window.output_text();
        output.moveCursor(QTextCursor::End);
        QTest::keyClick(&output, Qt::Key_X);
        const QString edited = window.output_pane().text();
        timed_breaks_item(window)->trigger();
        standard_item(window)->trigger();
        QCOMPARE(window.output_pane().text(), edited);
        // 自動整形 then formats in the form chosen.
        window.commands().auto_format->trigger();
        QCOMPARE(window.output_pane().text(), standard);

        // A threshold that does not parse leaves the output, without an error box.
        window.parameters().set_threshold_text(QStringLiteral("x"));
        lrc_item(window)->trigger();
        QCOMPARE(window.output_pane().text(), standard);
        QVERIFY(fresh_->dialogs->errors.isEmpty());
    }

    // The chart's note offers the LRC form for a text without a standard tag but with LRC ones;
    // the button switches the form, and the chart follows it at once.
    void the_chart_offers_to_read_lrc() {
        MainWindow& window = song_window();
        window.commands().show_pause_chart->trigger();
        PauseChart& chart = *window.pause_chart();
        QPushButton* read_as_lrc = chart.read_as_lrc_button();
        QVERIFY(chart.notice().startsWith(QStringLiteral("時間タグがありません\n「[00:10.00]」")));
        QVERIFY(read_as_lrc->isVisible());
        QCOMPARE(read_as_lrc->text(), QStringLiteral("LRC として読む"));
        // Below the note, inside the chart.
        QVERIFY(chart.rect().contains(read_as_lrc->geometry()));

        QTest::mouseClick(read_as_lrc, Qt::LeftButton);
        QCOMPARE(window.parameters().tag_form(), TagForm::lrc);
        QVERIFY(lrc_item(window)->isChecked());
        QVERIFY(chart.notice().isEmpty());
        QVERIFY(!read_as_lrc->isVisible());
        // The counts by the LRC rules: the blank lines of SONG_FORMATTED. Of the three pauses
        // measured, the one after "Second line" is an interval.
        QCOMPARE(chart.counts_text(), QStringLiteral("段落 5 ・ 空行 4"));
        QCOMPARE(chart.intervals_text(),
                 QStringLiteral("間 3 件のうち 1 件は次の行の開始まで（〜）"));
    }

    void the_offer_needs_lrc_tags_and_no_standard_tag_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("lrc_form");
        QTest::addColumn<bool>("offered");
        QTest::newRow("lrc tags") << QStringLiteral("[00:12.34]一\n[00:15]二") << false << true;
        QTest::newRow("word tags only") << QStringLiteral("一<00:01.00>\n二") << false << true;
        QTest::newRow("no tags") << QStringLiteral("一\n二") << false << false;
        QTest::newRow("a standard tag too")
            << QStringLiteral("[00:01:00]一\n[00:12.34]二") << false << false;
        QTest::newRow("in the lrc form") << QStringLiteral("[ti:x]\n一") << true << false;
    }
    void the_offer_needs_lrc_tags_and_no_standard_tag() {
        QFETCH(QString, input);
        QFETCH(bool, lrc_form);
        QFETCH(bool, offered);
        MainWindow& window = fresh_->show();
        window.commands().show_pause_chart->trigger();
        if (lrc_form) {
            lrc_item(window)->trigger();
        }
        window.input_pane().replace_text(input);
        settle(window);
        QVERIFY(!window.pause_chart()->notice().isEmpty());
        QCOMPARE(window.pause_chart()->read_as_lrc_button()->isVisible(), offered);
    }

    // A .lrc file opened in the standard form offers the LRC form at once, in the bar above the
    // input, without the dock; the open dialogs offer LRC files after their two filters.
    void an_lrc_file_shows_the_offer_at_once() {
        MainWindow& window = fresh_->show();
        QVERIFY(!window.pause_dock()->isVisible());
        const QString text_path = fresh_->directory.file(QStringLiteral("song.txt"));
        const QString lrc_path = fresh_->directory.file(QStringLiteral("song.LRC"));
        write_file(text_path, SONG.toUtf8());
        write_file(lrc_path, SONG.toUtf8());

        fresh_->dialogs->open_answers.push_back(text_path);
        window.commands().open_file->trigger();
        QCOMPARE(window.input_pane().text(), SONG);
        QVERIFY(!window.pause_dock()->isVisible());

        QVERIFY(window.notice_bar()->isHidden());
        fresh_->dialogs->open_answers.push_back(lrc_path);
        window.commands().open_file->trigger();
        QVERIFY(!window.pause_dock()->isVisible());
        NoticeBar& bar = *window.notice_bar();
        QVERIFY(bar.isVisible());
        QVERIFY(bar.message().contains(QStringLiteral("LRC の形式")));
        QCOMPARE(bar.buttons().size(), 2);
        QCOMPARE(bar.buttons()[0]->text(), QStringLiteral("LRC として読む"));
        QTest::mouseClick(bar.buttons()[0], Qt::LeftButton);
        QVERIFY(window.commands().read_lrc_tags->isChecked());
        QVERIFY(bar.isHidden());
        // In the dock, the chart's own note and button say the same while it is shown.
        window.commands().read_standard_tags->trigger();
        window.commands().show_pause_chart->trigger();
        QVERIFY(!window.pause_chart()->notice().isEmpty());
        QVERIFY(window.pause_chart()->read_as_lrc_button()->isVisible());
        fresh_->dialogs->open_answers.push_back(lrc_path);
        window.commands().open_file->trigger();
        QTest::mouseClick(bar.buttons()[1], Qt::LeftButton);
        QVERIFY(window.commands().read_standard_tags->isChecked());
        QVERIFY(bar.isHidden());

        window.commands().open_file_with_encoding->trigger();  // cancelled
        const QString filters =
            QStringLiteral("Text File (*.txt);;All Files (*.*);;LRC ファイル (*.lrc)");
        QCOMPARE(fresh_->dialogs->open_filters, QStringList({filters, filters, filters, filters}));
    }

    // In the LRC form line and word tags are blue, header lines keep the text colour; the
    // standard form reads none of them.
    void both_kinds_of_tags_are_blue_in_the_lrc_form() {
        MainWindow& window = song_window();
        LyricEditor& input = *window.input_text();
        QVERIFY(blue_texts(input).isEmpty());
        lrc_item(window)->trigger();
        QCOMPARE(blue_texts(input),
                 QStringList({"[00:10.00]", "<00:10.00>", "<00:10.80>", "<00:11.50>", "<00:12.20>",
                              "[00:14.50]", "[00:16.00]", "[00:18.40]", "[00:19.00]", "[00:23.50]",
                              "[00:27.00]", "[01:30.00]", "[00:31.00]"}));
        window.commands().auto_format->trigger();
        settle(window);
        QCOMPARE(blue_texts(*window.output_text()).size(), 13);
        standard_item(window)->trigger();
        QVERIFY(blue_texts(input).isEmpty());
    }

    // A tag right after another is painted blue too, in either form.
    void tags_side_by_side_are_painted_blue_data() {
        QTest::addColumn<bool>("lrc_form");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("second_tag");  // where the second tag starts; it runs to the end
        QTest::newRow("lrc word tag") << true << QStringLiteral("[00:10.00]<00:10.00>") << 10;
        QTest::newRow("lrc repeat line") << true << QStringLiteral("[00:27.00][01:30.00]") << 10;
        QTest::newRow("standard") << false << QStringLiteral("[00:01:00][00:02:00]") << 10;
    }
    void tags_side_by_side_are_painted_blue() {
        QFETCH(bool, lrc_form);
        QFETCH(QString, line);
        QFETCH(int, second_tag);
        MainWindow& window = fresh_->show();
        if (lrc_form) {
            lrc_item(window)->trigger();
        }
        window.input_pane().replace_text(line + QStringLiteral("x"));
        settle(window);
        LyricEditor& input = *window.input_text();
        QCOMPARE(blue_texts(input).size(), 2);
        QVERIFY(blue_pixels(input, 0, second_tag) > 0);
        QVERIFY(blue_pixels(input, second_tag, static_cast<int>(line.size())) > 0);
    }

    // The pause column by the LRC rules: an interval is marked with 〜, and thousandths are
    // shown where a tag has them; the tooltips say the same in words.
    void intervals_are_marked_in_the_column_and_the_tooltips() {
        MainWindow& window = song_window();
        window.commands().show_pause_column->trigger();
        LyricEditor& input = *window.input_text();
        QVERIFY(figures(input).isEmpty());
        lrc_item(window)->trigger();
        QCOMPARE(figures(input), QStringList({"4 2.30 bold", "5 〜1.50", "6 0.60"}));
        window.parameters().set_threshold_text(QStringLiteral("00:01:50"));
        QCOMPARE(figures(input), QStringList({"4 2.30 bold", "5 〜1.50 bold", "6 0.60"}));

        QCOMPARE(hover(input, 4), QStringLiteral("次の行まで 2.30 秒"));
        QCOMPARE(hover(input, 5),
                 QStringLiteral("次の行の開始まで 1.50 秒（この行の終わりの時刻がありません）"));
        QCOMPARE(hover(input, 9), QStringLiteral("繰り返し行: 間は測りません"));
        QCOMPARE(hover(input, 1), QString());  // a header line
        QCOMPARE(hover(input, 7), QString());  // the next lyric line repeats
        QCOMPARE(hover(input, 8), QString());  // an empty timed line

        window.input_pane().replace_text(
            QStringLiteral("[00:10.000]A[00:10.500]\n[00:12.595]B[00:12.600]\n[00:14.700]C"));
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        QCOMPARE(figures(input), QStringList({"1 2.095", "2 2.10 bold"}));
    }

    // Over the output's blank lines the tooltips give the LRC form's reasons.
    void blank_line_tips_follow_the_lrc_rules() {
        MainWindow& window = song_window();
        lrc_item(window)->trigger();
        window.commands().auto_format->trigger();
        LyricEditor& output = *window.output_text();
        QCOMPARE(hover(output, 4), QStringLiteral("ヘッダー行の後"));
        QCOMPARE(hover(output, 6), QStringLiteral("間 2.30 秒（閾値 2.10 秒以上）"));
        QCOMPARE(hover(output, 9), QStringLiteral("2 行ごと"));
        QCOMPARE(hover(output, 13), QStringLiteral("2 行ごと"));

        // An interval that reaches the threshold is marked as in the column.
        window.input_pane().replace_text(QStringLiteral("[00:10.00]A\n[00:13.00]B"));
        window.commands().auto_format->trigger();
        QCOMPARE(window.output_pane().text(), QStringLiteral("[00:10.00]A\n\n[00:13.00]B"));
        QCOMPARE(hover(output, 2), QStringLiteral("間 〜3.00 秒（閾値 2.10 秒以上）"));
    }

  private:
    // The window with SONG in the input, threshold 00:02:10 and interval 2.
    MainWindow& song_window() {
        MainWindow& window = fresh_->show();
        window.resize(1200, 800);
        window.parameters().set_threshold_text(QStringLiteral("00:02:10"));
        window.parameters().set_line_count_text(QStringLiteral("2"));
        window.input_pane().replace_text(SONG);
        settle(window);
        QCoreApplication::processEvents();
        return window;
    }

    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(TagFormTest)
#include "tag_form_test.moc"
