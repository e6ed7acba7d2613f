// The editor pane on real widgets: typing, the numbers and bands it shows, the tag colour,
// the undo history and the exact text.

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "editor_pane_probe.h"

using quilmere::ui::EditorPane;
using quilmere::ui::LyricEditor;
namespace probe = quilmere::ui::probe;

using Ranges = std::vector<std::pair<int, int>>;
// Lets a test data column hold the ranges. The alias is needed because the comma in the pair type
// would split the macro's argument.
Q_DECLARE_METATYPE(Ranges)

namespace {

const QRgb BAND = qRgb(0xff, 0xf2, 0xa8);
const QRgb EDITOR_BACKGROUND = qRgb(0xfc, 0xfc, 0xfc);

}  // namespace

class EditorPaneTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void shows_numbers_and_bands_data();
    void shows_numbers_and_bands();
    void colours_exactly_the_tags_data();
    void colours_exactly_the_tags();

    void typed_tag_turns_blue_and_broken_tag_loses_colour();
    void line_emptied_by_typing_gets_a_band();
    void new_last_line_is_numbered_once_it_holds_a_character();
    void shift_return_starts_a_new_line_data();
    void shift_return_starts_a_new_line();
    void key_and_mouse_releases_refresh();

    void decorations_stay_out_of_the_undo_history();
    void lines_that_begin_with_kana_look_like_the_others();
    void replace_text_is_one_undo_step();
    void text_keeps_every_character_data();
    void text_keeps_every_character();

    void numbers_sit_beside_their_lines_at_every_scroll_position();
    void pane_looks();

  private:
    // Types at the editor's current cursor and returns the pane's whole text, not just the keys
    // typed. A "\r" in the keys is sent as Return.
    QString type_into_editor(const QString& keys);
    std::unique_ptr<EditorPane> pane_;
};

void EditorPaneTest::init() {
    pane_ = std::make_unique<EditorPane>();
    pane_->resize(500, 300);
    pane_->show();
    // The tests read painted pixels and laid-out lines, which need a window on screen. If this
    // fails, Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(pane_.get()));
    pane_->editor()->setFocus();
}

void EditorPaneTest::cleanup() {
    pane_.reset();
}

QString EditorPaneTest::type_into_editor(const QString& keys) {
    QTest::keyClicks(pane_->editor(), keys);
    return pane_->text();
}

// Each expected entry is the line's number, "*" if it has a band, a space and the line's text; "-"
// stands for no number.
void EditorPaneTest::shows_numbers_and_bands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("empty text: no number") << QString() << QStringList{"- "};
    QTest::newRow("three lines") << "a\nb\nc" << QStringList{"1 a", "2 b", "3 c"};
    QTest::newRow("final break: no number, no band for the end") << "a\nb\n"
                                                                 << QStringList{"1 a", "2 b", "- "};
    QTest::newRow("only a break") << "\n" << QStringList{"1* ", "- "};
    QTest::newRow("empty line between") << "a\n\nb" << QStringList{"1 a", "2* ", "3 b"};
    QTest::newRow("spaces, tab, ideographic spaces, NBSP are blank")
        << "a\n  \n\t\n\u3000\u3000\n\u00a0\nb"
        << QStringList{"1 a", "2*   ", "3* \t", "4* \u3000\u3000", "5* \u00a0", "6 b"};
    QTest::newRow("BOM or zero-width space alone is not blank")
        << QStringLiteral("\ufeff\n\u200b") << QStringList{"1 \ufeff", "2 \u200b"};
    // U+2028 stays inside its block but the editor breaks the display there, so one block yields
    // two shown lines, each with its own number.
    QTest::newRow("U+2028 shows and numbers a line of its own")
        << "a\u2028b\nc" << QStringList{"1 a", "2 b", "3 c"};
    QTest::newRow("empty line between two U+2028")
        << "a\u2028\u2028b" << QStringList{"1 a", "2* ", "3 b"};
    QTest::newRow("U+2028 at the very end opens no line") << "a\u2028" << QStringList{"1 a", "- "};
    QTest::newRow("U+2028 before a block break")
        << "a\u2028\nb" << QStringList{"1 a", "2* ", "3 b"};
    QTest::newRow("hidden NEL line counts for the next number")
        << "x\u0085y\nz" << QStringList{"1 x\u0085y", "3 z"};
    QTest::newRow("VT, FF, FS, GS, RS count like NEL")
        << "a\u000bb\u000cc\u001cd\u001de\u001ef\ng"
        << QStringList{"1 a\u000bb\u000cc\u001cd\u001de\u001ef", "7 g"};
    QTest::newRow("band follows the line that begins the shown line")
        << "\u0085x\n \u0085y" << QStringList{"1* \u0085x", "3*  \u0085y"};
    // The lines are a, b, two empty ones and c, numbered 1 to 5. U+2028 splits the display after b
    // and after the fourth line, so the shown lines start at 1, 3 and 5.
    QTest::newRow("NEL and U+2028 in one block")
        << "a\u0085b\u2028\u0085\u2028c" << QStringList{"1 a\u0085b", "3* \u0085", "5 c"};
}

void EditorPaneTest::shows_numbers_and_bands() {
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    pane_->replace_text(text);
    pane_->refresh_visuals();

    const auto lines = probe::shown_lines(*pane_);
    QCOMPARE(probe::describe(lines), shown);
    // The band is painted across the whole width, and only on banded lines.
    for (const auto& line : lines) {
        QCOMPARE(line.right_edge, line.band ? BAND : EDITOR_BACKGROUND);
    }
}

// Ranges are half-open and count UTF-16 units from the start of the text, as cursor positions do.
void EditorPaneTest::colours_exactly_the_tags_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("tags");

    QTest::newRow("plain tag") << "[00:01:23]" << Ranges{{0, 10}};
    QTest::newRow("prefix and brackets are coloured") << "a [3|00:02:03] b" << Ranges{{2, 14}};
    // Each candidate breaks one rule: a one-digit first field, a fraction, two fields only, a
    // three-digit field, a letter as prefix.
    QTest::newRow("not tags") << "[1:02:03] [00:01:02.00] [00:01] [001:02:03] [a|00:01:02]"
                              << Ranges{};
    QTest::newRow("second bracket starts the tag") << "[[00:00:01]" << Ranges{{1, 11}};
    QTest::newRow("adjacent tags") << "[00:00:01][00:00:02]" << Ranges{{0, 10}, {10, 20}};
    // A full-width digit is one UTF-16 unit, so the tag is ten units long like its ASCII form.
    QTest::newRow("full-width digits")
        << "[\uff10\uff11:\uff10\uff10:\uff10\uff10]" << Ranges{{0, 10}};
    QTest::newRow("emoji before a tag counts two units")
        << "\U0001F600[00:05:00]x" << Ranges{{2, 12}};
    // Each break takes one position: a is at 10, the two LFs at 11 and 12, the space and b at 13
    // and 14, so the second tag starts at 15. U+2028 at 25 and NEL at 36 separate the others.
    QTest::newRow("tags on several lines")
        << "[00:00:01]a\n\n b[00:00:02]\u2028[00:00:03]\u0085[00:00:04]"
        << Ranges{{0, 10}, {15, 25}, {26, 36}, {37, 47}};
    QTest::newRow("a break inside is no tag") << "[00:0\n1:02]" << Ranges{};
}

void EditorPaneTest::colours_exactly_the_tags() {
    QFETCH(QString, text);
    QFETCH(Ranges, tags);
    pane_->replace_text(text);
    pane_->refresh_visuals();

    bool all_blue = false;
    QCOMPARE(probe::tag_ranges(*pane_->editor(), &all_blue), tags);
    // Rows without tags pass through here too, so the probe has to report true when it finds no
    // range at all.
    QVERIFY(all_blue);
}

// Nothing here calls refresh_visuals(); the colours have to follow from the key events alone.
void EditorPaneTest::typed_tag_turns_blue_and_broken_tag_loses_colour() {
    bool blue = false;
    type_into_editor("x [01:02:0");
    QCOMPARE(probe::tag_ranges(*pane_->editor(), &blue), Ranges{});

    QCOMPARE(type_into_editor("3]"), QString("x [01:02:03]"));
    // "x" and the space take positions 0 and 1, and the ten characters of the tag run from 2 to
    // 12.
    QCOMPARE(probe::tag_ranges(*pane_->editor(), &blue), (Ranges{{2, 12}}));
    QVERIFY(blue);

    // Delete the 2 of "02".
    QTextCursor cursor = pane_->editor()->textCursor();
    // Position 8 lies just after the 2, at index 7, so Backspace removes that digit and leaves a
    // one-digit field.
    cursor.setPosition(8);
    // textCursor() returns a copy, so moving it has no effect on the editor until it is set back.
    pane_->editor()->setTextCursor(cursor);
    QTest::keyClick(pane_->editor(), Qt::Key_Backspace);
    QCOMPARE(pane_->text(), QString("x [01:0:03]"));
    QCOMPARE(probe::tag_ranges(*pane_->editor(), &blue), Ranges{});
}

void EditorPaneTest::line_emptied_by_typing_gets_a_band() {
    pane_->replace_text("a\nb\nc");
    QTextCursor cursor = pane_->editor()->textCursor();
    cursor.setPosition(3);  // after "b"
    pane_->editor()->setTextCursor(cursor);
    QCOMPARE(probe::describe(probe::shown_lines(*pane_)), (QStringList{"1 a", "2 b", "3 c"}));

    // Removes only the b; both breaks around it stay, so the line remains as number 2 and c keeps
    // 3.
    QTest::keyClick(pane_->editor(), Qt::Key_Backspace);
    const auto lines = probe::shown_lines(*pane_);
    QCOMPARE(probe::describe(lines), (QStringList{"1 a", "2* ", "3 c"}));
    QCOMPARE(lines[1].right_edge, BAND);
}

void EditorPaneTest::new_last_line_is_numbered_once_it_holds_a_character() {
    type_into_editor("a\rb\rc");
    QCOMPARE(pane_->text(), QString("a\nb\nc"));
    QCOMPARE(probe::describe(probe::shown_lines(*pane_)), (QStringList{"1 a", "2 b", "3 c"}));

    QTest::keyClick(pane_->editor(), Qt::Key_Return);
    // The empty line after the last break is on screen but not counted yet, hence "-" and no band.
    QCOMPARE(probe::describe(probe::shown_lines(*pane_)), (QStringList{"1 a", "2 b", "3 c", "- "}));

    QTest::keyClick(pane_->editor(), Qt::Key_D);
    QCOMPARE(probe::describe(probe::shown_lines(*pane_)),
             (QStringList{"1 a", "2 b", "3 c", "4 d"}));
}

void EditorPaneTest::shift_return_starts_a_new_line_data() {
    QTest::addColumn<int>("key");
    // The enum values travel through the table as int and are cast back in the test.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Shift+Enter on the keypad")
        << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
}

void EditorPaneTest::shift_return_starts_a_new_line() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    type_into_editor("a");
    QTest::keyClick(pane_->editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    type_into_editor("b");
    QCOMPARE(pane_->text(), QString("a\nb"));
    // QPlainTextEdit by itself answers Shift+Return with U+2028 inside the same block. Two blocks
    // show that a real paragraph break was made instead.
    QCOMPARE(pane_->editor()->document()->blockCount(), 2);
}

void EditorPaneTest::key_and_mouse_releases_refresh() {
    // A key click is a press and a release, and the count of 1 shows that the signal comes once
    // for the pair. Mouse events go to the viewport, the widget that receives them in a scroll
    // area.
    QSignalSpy released(pane_->editor(), &LyricEditor::released);
    QTest::keyClick(pane_->editor(), Qt::Key_A);
    QCOMPARE(released.count(), 1);
    QTest::mouseClick(pane_->editor()->viewport(), Qt::LeftButton);
    QCOMPARE(released.count(), 2);

    // A tag that appears without a paint is coloured by the release alone.
    pane_->editor()->textCursor().insertText("[00:00:01]");
    QTest::mouseClick(pane_->editor()->viewport(), Qt::LeftButton, {}, QPoint(200, 5));
    bool blue = false;
    // The first click landed right of the text and left the cursor after the a, so the inserted
    // tag covers 1 to 11.
    QCOMPARE(probe::tag_ranges(*pane_->editor(), &blue), (Ranges{{1, 11}}));
}

// One font holds Latin and Japanese: a tag before kana is as wide as a tag before Latin, and
// the line as tall.
void EditorPaneTest::lines_that_begin_with_kana_look_like_the_others() {
    QVERIFY2(
        QFontDatabase::families(QFontDatabase::Japanese).contains(pane_->editor()->font().family()),
        qPrintable(pane_->editor()->font().family()));
    pane_->replace_text(QStringLiteral("[00:01:00]あいう\n[00:01:00]abc\n[00:01:00]島"));
    QTextDocument* document = pane_->editor()->document();
    QList<qreal> tag_ends;
    QList<qreal> heights;
    for (int number = 0; number < 3; ++number) {
        const QTextBlock block = document->findBlockByNumber(number);
        const QTextLine line = block.layout()->lineAt(0);
        tag_ends << line.cursorToX(10);
        heights << line.height();
    }
    QCOMPARE(tag_ends[0], tag_ends[1]);
    QCOMPARE(tag_ends[2], tag_ends[1]);
    QCOMPARE(heights[0], heights[1]);
}

void EditorPaneTest::decorations_stay_out_of_the_undo_history() {
    // The typed text has two tags, an empty line and a line of spaces, so both tag colours and
    // bands are in play during the refreshes below.
    type_into_editor("[00:00:01] a\r\r  \rb [00:00:02]");
    QTextDocument* document = pane_->editor()->document();
    // Read after the typing and before the refreshes, so any step that a refresh or a paint added
    // would show as a difference.
    const int steps = document->availableUndoSteps();
    const QString typed = pane_->text();

    for (int i = 0; i < 3; ++i) {
        pane_->refresh_visuals();
        probe::shown_lines(*pane_);  // paints too
    }
    QCOMPARE(document->availableUndoSteps(), steps);
    QVERIFY(!document->isRedoAvailable());

    // The document itself carries no colour: every character keeps the default format.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Formats are kept per fragment, so going through the fragments of every block covers all
        // characters of the document.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
            QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush));
        }
    }

    // Undo takes back typing, never a colouring.
    pane_->editor()->undo();
    QVERIFY(pane_->text() != typed);
    // Qt may merge neighbouring typed characters into one undo step, so the test accepts any
    // shorter beginning of the typed text rather than an exact one.
    QVERIFY(typed.startsWith(pane_->text()));
}

void EditorPaneTest::replace_text_is_one_undo_step() {
    type_into_editor("before");

    QString long_text;
    for (int i = 1; i <= 200; ++i) {
        long_text += QStringLiteral("[00:%1:00] line %2\n").arg(i % 60, 2, 10, QChar('0')).arg(i);
    }
    long_text += "last";
    pane_->editor()->verticalScrollBar()->setValue(0);
    pane_->replace_text(long_text);

    QCOMPARE(pane_->text(), long_text);
    // The cursor goes to the end of the new text, yet the view stays at the top: replacing must
    // not scroll to the cursor. The next checks confirm this on the scroll bar, the first block
    // and the gutter.
    QCOMPARE(pane_->editor()->textCursor().position(), long_text.size());
    QCOMPARE(pane_->editor()->verticalScrollBar()->value(), 0);
    QCOMPARE(pane_->editor()->first_visible_block().blockNumber(), 0);
    QCOMPARE(pane_->line_numbers()->visible_numbers().front().number, 1);

    // One undo brings the old text back whole, and the typing before it stays undoable.
    pane_->editor()->undo();
    QCOMPARE(pane_->text(), QString("before"));
    pane_->editor()->redo();
    QCOMPARE(pane_->text(), long_text);
    pane_->editor()->undo();
    pane_->editor()->undo();
    // The second undo reaches into the typing of "before". How much it takes back depends on how
    // Qt merged the keys, so any shorter beginning will do.
    QVERIFY(QString("before").startsWith(pane_->text()) && pane_->text() != "before");
}

void EditorPaneTest::text_keeps_every_character_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // QTextDocument::toPlainText() turns NBSP into a space and U+2028 into LF, so a pane that read
    // its text that way would fail the first two rows.
    const QString kept[] = {
        QStringLiteral("a\u00a0b"),
        QStringLiteral("a\u2028b"),
        QStringLiteral("a\u0085b"),
        QStringLiteral("\ufeffa"),
        QStringLiteral("a\u200bb"),
        QStringLiteral("\U0001F600[00:00:01]"),
        QStringLiteral("\u000b\u000c\u001c\u001d\u001e\t"),
        QStringLiteral("a\n\n"),
        QStringLiteral("\u3000x\u3000"),
    };
    for (const QString& text : kept) {
        // Rows are named by the UTF-8 bytes in hex because several texts hold invisible or control
        // characters: the first is named "kept 61 c2 a0 62".
        QTest::addRow("kept %s", qPrintable(text.toUtf8().toHex(' '))) << text << text;
    }
    // The editor holds lines apart as blocks; every kind of paragraph break comes back as LF.
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\nb";
    QTest::newRow("lone CR") << "a\rb"
                             << "a\nb";
    QTest::newRow("U+2029") << "a\u2029b"
                            << "a\nb";
}

void EditorPaneTest::text_keeps_every_character() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    pane_->replace_text(text);
    QCOMPARE(pane_->text(), expected);

    // Copying and pasting inside the editor keeps them too.
    LyricEditor* editor = pane_->editor();
    editor->selectAll();
    editor->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    editor->selectAll();
    // The paste replaces the selected whole text with its own copy, so a character lost or changed
    // on either way through the clipboard shows in the comparison below.
    editor->paste();
    QCOMPARE(pane_->text(), expected);
}

void EditorPaneTest::numbers_sit_beside_their_lines_at_every_scroll_position() {
    QString text;
    for (int i = 1; i <= 120; ++i) {
        // Every seventh line is empty, so banded lines are mixed in among the others while
        // scrolling.
        text += (i % 7 == 0) ? QStringLiteral("\n") : QStringLiteral("[00:00:%1] 行\n").arg(i % 60);
    }
    pane_->replace_text(text);
    QScrollBar* bar = pane_->editor()->verticalScrollBar();
    // Without a scroll range the loop would check a single position and prove little.
    QVERIFY(bar->maximum() > 0);
    for (int value = 0; value <= bar->maximum(); value += 13) {
        bar->setValue(value);
        const auto lines = probe::shown_lines(*pane_);
        QVERIFY(!lines.empty());
        const int first = pane_->editor()->first_visible_block().blockNumber();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool is_end = lines[i].position == text.size();
            // blockNumber() counts from 0 and the text has only LF breaks, so block and line
            // numbers differ by one: with block 13 at the top, the lines read 14, 15 and so on.
            // The empty block after the final LF starts at text.size() and has number 0.
            QCOMPARE(lines[i].number, is_end ? 0 : first + 1 + std::int64_t(i));
        }
    }
}

void EditorPaneTest::pane_looks() {
    LyricEditor* editor = pane_->editor();
    QWidget* gutter = pane_->line_numbers();
    // The outer frame is the pane itself, not an inner widget.
    QCOMPARE(pane_->outer_frame(), static_cast<QFrame*>(pane_.get()));
    QVERIFY(pane_->isAncestorOf(editor) && pane_->isAncestorOf(gutter));

    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(editor->isUndoRedoEnabled());
    QCOMPARE(gutter->focusPolicy(), Qt::NoFocus);
    QCOMPARE(gutter->font(), editor->font());

    const int digit = QFontMetrics(editor->font()).horizontalAdvance(QLatin1Char('0'));
    // The gutter must hold six digits of the editor's font; the next check keeps it under seven
    // digits plus 8 pixels.
    QVERIFY(gutter->width() >= 6 * digit);
    QVERIFY(gutter->width() < 7 * digit + 8);
    // Beside the viewport, level with it.
    QCOMPARE(gutter->geometry().right() + 1, editor->viewport()->geometry().left());
    QCOMPARE(gutter->geometry().top(), editor->viewport()->geometry().top());

    pane_->replace_text("1");
    const QImage gutter_picture = gutter->grab().toImage();
    // A bottom corner is sampled because the single line of text sits at the top, so the pixel
    // shows plain background. The editor's picture is read the same way below.
    QCOMPARE(gutter_picture.pixel(gutter_picture.width() - 1, gutter_picture.height() - 1),
             qRgb(0xe8, 0xe8, 0xe8));
    const QImage editor_picture = editor->viewport()->grab().toImage();
    QCOMPARE(editor_picture.pixel(editor_picture.width() - 2, editor_picture.height() - 2),
             EDITOR_BACKGROUND);

    // A new editor font carries over to the gutter's width and to the numbers' places.
    QFont large = editor->font();
    // Doubling the size makes a gutter that kept its old width or old line heights fail the checks
    // that follow.
    large.setPointSize(large.pointSize() * 2);
    editor->setFont(large);
    const int large_digit = QFontMetrics(large).horizontalAdvance(QLatin1Char('0'));
    QCOMPARE(gutter->font(), large);
    QVERIFY(gutter->width() >= 6 * large_digit);
    // QRect::right() is the last column inside the rectangle, so the neighbour starts one further
    // on.
    QCOMPARE(gutter->geometry().right() + 1, editor->viewport()->geometry().left());
    pane_->replace_text("1\n2");
    QCOMPARE(probe::describe(probe::shown_lines(*pane_)), (QStringList{"1 1", "2 2"}));

    // Clicking the gutter leaves the keyboard with the editor.
    QTest::mouseClick(gutter, Qt::LeftButton);
    QVERIFY(!gutter->hasFocus());
}

QTEST_MAIN(EditorPaneTest)
#include "editor_pane_test.moc"
