// Random edits on a text of many pages, then the shown numbers, bands and tag colours,
// page by page, against a computation over the pane's whole text with the text core.

#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <random>

#include "editor_pane_probe.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/tags/time_tags.h"
#include "transform_checks.h"

using quilmere::ui::EditorPane;
using quilmere::ui::LyricEditor;
namespace probe = quilmere::ui::probe;
namespace text = quilmere::text;

namespace {

// qRgb gives a fully opaque value, so both constants compare directly with the pixel colour read
// at a shown line's right edge.
const QRgb BAND = qRgb(0xff, 0xf2, 0xa8);
const QRgb EDITOR_BACKGROUND = qRgb(0xfc, 0xfc, 0xfc);

// Pieces that lyric text is made of, and pieces that make or break tags and lines.
const QString PIECES[] = {
    QStringLiteral("[00:12:34]"), QStringLiteral("[7|01:02:03]"), QStringLiteral("歌詞"),
    QStringLiteral("\n"),         QStringLiteral("\n\n"),         QStringLiteral(" "),
    QStringLiteral("\u3000"),     QStringLiteral("\u2028"),       QStringLiteral("\u0085"),
    QStringLiteral("\u000b"),     QStringLiteral("\U0001F600"),   QStringLiteral("ab"),
    QStringLiteral("[0"),         QStringLiteral("0:1"),          QStringLiteral("2:3]"),
    QStringLiteral("\ufeff"),     QStringLiteral("\r\n"),         QStringLiteral("\t"),
};

// What the whole text says, from scratch: line starts with their numbers and blankness, and
// the tags, all at UTF-16 offsets.
struct Expected {
    struct Line {
        std::int64_t number;
        bool blank;
    };
    // Keyed by the UTF-16 offset where a line starts. An offset that is missing here starts no
    // counted line, as at the end of a text that closes with a break; check_page reads that as
    // number 0 and no band.
    std::map<int, Line> line_at;
    std::vector<std::pair<int, int>> tags;
};

Expected compute_expected(const QString& whole) {
    // The text core works on code points while Qt positions count UTF-16 units, so every offset
    // from the core must pass through utf16_at before it is stored.
    const std::u32string code_points = whole.toStdU32String();
    // UTF-16 offset of every code-point offset.
    std::vector<int> utf16_at(code_points.size() + 1, 0);
    for (std::size_t i = 0; i < code_points.size(); ++i) {
        // Characters above U+FFFF take a surrogate pair: for an emoji followed by "[", the table
        // reads 0, 2, 3. The extra last entry lets a tag that ends with the text look up its end.
        utf16_at[i + 1] = utf16_at[i] + (code_points[i] > 0xFFFF ? 2 : 1);
    }
    Expected expected;
    std::int64_t number = 0;
    for (std::u32string_view line : text::split_lines(code_points)) {
        // The views from split_lines point into code_points, so the pointer difference is the
        // line's code-point offset. It holds only while code_points is alive and unchanged.
        const auto start = static_cast<std::size_t>(line.data() - code_points.data());
        expected.line_at[utf16_at[start]] = {++number, text::is_blank(line)};
    }
    // The tags come from the model in the test checks, so the pane's colours are compared with a
    // separate search. Ranges are half-open: "[00:12:34]" at the start gives 0 to 10.
    for (const text::TagRange& tag : text::checks::model_find_time_tags(code_points)) {
        expected.tags.emplace_back(utf16_at[tag.start], utf16_at[tag.end]);
    }
    return expected;
}

// Types `piece` key by key, with what a keyboard or an input method can send: LF as Return,
// any other character as the text of a key event; characters that typing would drop as
// unprintable are left out.
void type_piece(QWidget* editor, const QString& piece) {
    // Going by code points sends an emoji as one key event with both its surrogates, not as two
    // halves.
    for (const uint code_point : piece.toUcs4()) {
        if (code_point == '\n') {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (QChar::isPrint(char32_t(code_point))) {
            // Control and format characters never reach this branch: of "\r\n" only the LF is
            // sent, as one Return, and a tab or U+FEFF sends nothing.
            const char32_t one[] = {char32_t(code_point)};
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUcs4(one, 1),
                                Qt::NoModifier);
        }
    }
}

}  // namespace

class EditorPaneRandomTest : public QObject {
    Q_OBJECT

  private slots:
    void shown_aids_match_a_full_recompute_data();
    void shown_aids_match_a_full_recompute();

  private:
    void edit_randomly(EditorPane& pane, std::mt19937& random);
    void check_page(EditorPane& pane);
};

void EditorPaneRandomTest::edit_randomly(EditorPane& pane, std::mt19937& random) {
    LyricEditor* editor = pane.editor();
    // Gives a number from 0 to below - 1. The clamp keeps the range valid when below is 0, and the
    // result is then 0.
    const auto pick = [&](int below) {
        return std::uniform_int_distribution<int>(0, std::max(below - 1, 0))(random);
    };
    const QString& piece = PIECES[pick(std::size(PIECES))];
    // characterCount() includes the closing paragraph separator, so the last valid cursor position
    // is one less. In an empty document the count is 1 and end is 0.
    const int end = editor->document()->characterCount() - 1;
    QTextCursor cursor(editor->document());
    cursor.setPosition(pick(end + 1));
    // Of the six equally likely values, 0 to 2 type, delete and undo, and the other three insert,
    // so the text tends to keep its length.
    switch (pick(6)) {
        case 0:  // typed at the cursor, as the user does
            // Key events act on the editor's own cursor, not on this separate one, so the position
            // has to be handed over before typing.
            editor->setTextCursor(cursor);
            type_piece(editor, piece);
            QTest::keyClick(editor, pick(2) == 0 ? Qt::Key_Backspace : Qt::Key_Return);
            break;
        case 1:
            // Selects at most 39 positions and stops at the end of the document, since a position
            // past it would be refused. A pick of 0 selects nothing and the removal changes
            // nothing.
            cursor.setPosition(std::min(cursor.position() + pick(40), end),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case 2:
            editor->undo();
            break;
        default:
            // Inserting through the cursor also brings in the characters that type_piece leaves
            // out, such as NEL, VT and U+FEFF.
            cursor.insertText(piece);
            break;
    }
}

void EditorPaneRandomTest::check_page(EditorPane& pane) {
    const Expected expected = compute_expected(pane.text());
    const auto lines = probe::shown_lines(pane);  // paints the page first
    QVERIFY(!lines.empty());
    for (const probe::ShownLine& line : lines) {
        const auto found = expected.line_at.find(line.position);
        const std::int64_t number = found == expected.line_at.end() ? 0 : found->second.number;
        const bool blank = found != expected.line_at.end() && found->second.blank;
        QCOMPARE(line.number, number);
        QCOMPARE(line.band, blank);
        QCOMPARE(line.right_edge, blank ? BAND : EDITOR_BACKGROUND);
    }

    // Every tag inside the blocks on screen is blue, and nothing else is.
    const QTextDocument* document = pane.editor()->document();
    // A shown line may begin inside a block, after U+2028, so the range is widened to whole
    // blocks. A tag holds no break and therefore lies inside one block, either fully in the range
    // or fully outside it.
    const int from = document->findBlock(lines.front().position).position();
    const QTextBlock last = document->findBlock(lines.back().position);
    const int to = last.position() + last.length();
    std::vector<std::pair<int, int>> wanted;
    for (const auto& tag : expected.tags) {
        if (tag.first >= from && tag.second <= to) {
            wanted.push_back(tag);
        }
    }
    bool all_blue = false;
    auto shown_tags = probe::tag_ranges(*pane.editor(), &all_blue);
    // Sorted so that the comparison does not depend on the order in which the probe collects the
    // ranges.
    std::sort(shown_tags.begin(), shown_tags.end());
    QCOMPARE(shown_tags, wanted);
    QVERIFY(all_blue);
}

void EditorPaneRandomTest::shown_aids_match_a_full_recompute_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<bool>("inner_breaks");
    QTest::newRow("seed 1") << 1u << true;
    QTest::newRow("seed 2") << 2u << true;
    QTest::newRow("seed 3") << 3u << true;
    QTest::newRow("LF only") << 4u << false;
}

void EditorPaneRandomTest::shown_aids_match_a_full_recompute() {
    QFETCH(unsigned, seed);
    QFETCH(bool, inner_breaks);
    std::mt19937 random(seed);

    EditorPane pane;
    pane.resize(520, 320);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));

    QString start;
    for (int i = 0; i < 400; ++i) {
        start += PIECES[random() % std::size(PIECES)] + PIECES[random() % std::size(PIECES)] +
                 QLatin1Char('\n');
    }
    if (!inner_breaks) {
        // With these gone, only paragraph breaks are left, so each block is exactly one line.
        for (QChar inner : {QChar(0x2028), QChar(0x0085), QChar(0x000b)}) {
            start.replace(inner, QLatin1Char(' '));
        }
    }
    pane.replace_text(start);

    QScrollBar* bar = pane.editor()->verticalScrollBar();
    for (int round = 0; round < 40; ++round) {
        // The maximum is read anew each round because the edits change the number of lines. Edits
        // fall anywhere in the text, on or off the page scrolled to.
        bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(random));
        for (int edit = 0; edit < 8; ++edit) {
            if (inner_breaks) {
                edit_randomly(pane, random);
            } else {
                QTextCursor cursor(pane.editor()->document());
                // The remainder runs from 0 to characterCount() - 1, which are exactly the valid
                // cursor positions.
                cursor.setPosition(random() % pane.editor()->document()->characterCount());
                cursor.insertText(random() % 2 ? "\n[00:00:01] " : " ");
            }
        }
        // Edits made through a cursor bring no key or mouse release, so the refresh is asked for
        // here, once for all eight edits.
        pane.refresh_visuals();
        check_page(pane);
        // A failed check inside check_page returns only from check_page, so the loop has to look
        // for the failure itself; the message adds the round to it.
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    pane.refresh_visuals();
    // The scroll bar clamps values past its maximum, so the last step still shows the bottom page:
    // with a maximum of 100 and a page of 30, the values 0, 30, 60, 90 and 120 are set, and 120
    // shows 100. The exit test follows the check so that this page is checked too.
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(value);
        check_page(pane);
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("scroll value %1").arg(value)));
        }
        if (value >= bar->maximum()) {
            break;
        }
    }
}

QTEST_MAIN(EditorPaneRandomTest)
#include "editor_pane_random_test.moc"
