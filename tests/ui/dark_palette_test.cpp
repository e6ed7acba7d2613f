// The editors stay readable on a dark desktop: their light backgrounds are fixed, and so are
// their text, caret, selection and line numbers, whatever palette the desktop sets and when.
// Read back from what the editors paint, against WCAG's contrast figure.

#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTextBlock>
#include <QtTest>
#include <cmath>
#include <map>

#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// WCAG 2 relative luminance and contrast ratio.
double relative_luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop: light grey text on near-black, with a selection that only shows on black.
QPalette dark_palette() {
    QPalette dark;
    const QColor text(0xdd, 0xdd, 0xdd);
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    dark.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    return dark;
}

// The colour that fills most of `area`: the background, where text covers less than half.
QColor dominant_color(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > best->second) {
            best = it;
        }
    }
    return QColor::fromRgb(best->first);
}

// The strongest contrast of any pixel of `area` against `background`: the darkest stroke of
// the text drawn there.
double strongest_contrast(const QImage& image, const QRect& area, const QColor& background) {
    double strongest = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            strongest =
                std::max(strongest, contrast(QColor::fromRgb(image.pixel(x, y)), background));
        }
    }
    return strongest;
}

QRect line_rect(const LyricEditor& editor, int line) {
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    return editor.block_geometry(block).toAlignedRect().intersected(editor.viewport()->rect());
}

QString describe(const QColor& color, double ratio) {
    return QStringLiteral("%1 at %2:1").arg(color.name()).arg(ratio, 0, 'f', 2);
}

}  // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // A caret that does not blink is on whenever the editor has the focus.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        desktop_ = QApplication::palette();
    }
    void init() { fresh_ = std::make_unique<FreshWindow>(); }
    void cleanup() {
        fresh_.reset();
        QApplication::setPalette(desktop_);
    }

    void editors_keep_contrast_data() {
        QTest::addColumn<bool>("dark_before_window");
        QTest::addColumn<int>("pane");
        QTest::newRow("dark at start, input") << true << 0;
        QTest::newRow("dark at start, output") << true << 1;
        QTest::newRow("turned dark while running, input") << false << 0;
        QTest::newRow("turned dark while running, output") << false << 1;
    }
    void editors_keep_contrast() {
        QFETCH(bool, dark_before_window);
        QFETCH(int, pane);
        if (dark_before_window) {
            QApplication::setPalette(dark_palette());
        }
        MainWindow& window = fresh_->show();
        if (!dark_before_window) {
            QApplication::setPalette(dark_palette());
        }
        // The rest of the window follows the desktop.
        QTRY_COMPARE(window.threshold_entry()->palette().color(QPalette::Base),
                     dark_palette().color(QPalette::Base));

        EditorPane& shown = *window.areas()[static_cast<std::size_t>(pane)];
        LyricEditor* editor = shown.editor();
        shown.replace_text(QStringLiteral("[00:00:01]first line    \nsecond line\n\nHHHH MMMM"));
        shown.refresh_visuals();
        editor->setFocus();
        QTextCursor cursor(editor->document()->findBlockByNumber(0));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor->setTextCursor(cursor);
        QTRY_VERIFY(editor->hasFocus());

        // Text: the plain words of line 2 against the editor's background.
        QImage image = editor->viewport()->grab().toImage();
        const QRect second = line_rect(*editor, 1);
        const QColor background = dominant_color(image, second);
        QCOMPARE(background, QColor(0xfc, 0xfc, 0xfc));
        const double text = strongest_contrast(image, second, background);
        QVERIFY2(text >= 4.5, qPrintable(describe(background, text)));

        // Caret: a stroke at the cursor, after the spaces that end line 1, that shows on the
        // background.
        const QRect caret = editor->cursorRect().adjusted(-1, 0, 1, 0);
        const double caret_contrast = strongest_contrast(image, caret, background);
        QVERIFY2(caret_contrast >= 4.5, qPrintable(describe(background, caret_contrast)));

        // Line numbers against the gutter's background.
        const QImage numbers = editor->gutter()->grab().toImage();
        const std::vector<LineNumberGutter::Entry> entries = editor->gutter()->visible_numbers();
        QVERIFY(entries.size() >= 4);
        const QRect number_row(0, static_cast<int>(entries[1].top), numbers.width(),
                               second.height());
        const QColor gutter = dominant_color(numbers, number_row);
        QCOMPARE(gutter, QColor(0xe8, 0xe8, 0xe8));
        const double number = strongest_contrast(numbers, number_row, gutter);
        QVERIFY2(number >= 4.5, qPrintable(describe(gutter, number)));

        // Selection: the selected words of line 4 against the selection's colour, which itself
        // stands out from the editor's background.
        QTextCursor selection(editor->document()->findBlockByNumber(3));
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->setTextCursor(selection);
        image = editor->viewport()->grab().toImage();
        const QRect selected =
            line_rect(*editor, 3)
                .intersected(
                    QRect(QPoint(0, 0), QPoint(editor->cursorRect().left() - 1, image.height())));
        const QColor band = dominant_color(image, selected);
        QVERIFY2(contrast(band, background) >= 3.0,
                 qPrintable(describe(band, contrast(band, background))));
        const double selected_text = strongest_contrast(image, selected, band);
        QVERIFY2(selected_text >= 4.5, qPrintable(describe(band, selected_text)));
    }

  private:
    QPalette desktop_;
    std::unique_ptr<FreshWindow> fresh_;
};

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
