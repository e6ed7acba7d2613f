#pragma once

// Reads back what an editor pane shows: the shown lines with their numbers and bands, and the
// ranges coloured as time tags. The shown lines are found through Qt's own cursor geometry,
// not through the pane's code, so that the pane is checked against an independent view.

#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/editor/decorations.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"

namespace quilmere::ui::probe {

struct ShownLine {
    int position = 0;  // document position where the shown line begins
    QString text;      // without a closing U+2028
    int top = 0;       // viewport y
    int height = 0;
    std::int64_t number = 0;  // painted number, 0 for none
    bool band = false;        // reported as banded
    QRgb right_edge = 0;      // colour painted at the right end of the line's visible part
};

inline bool same_y(qreal a, qreal b) {
    return std::abs(a - b) < 0.5;
}

// Every shown line that is at least partly on screen, top to bottom.
inline std::vector<ShownLine> shown_lines(EditorPane& pane) {
    LyricEditor* editor = pane.editor();
    const QImage picture = editor->viewport()->grab().toImage();
    const auto numbers = pane.line_numbers()->visible_numbers();
    const auto bands = editor->blank_band_tops();
    std::vector<ShownLine> lines;
    for (QTextBlock block = editor->first_visible_block(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        bool below = false;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            ShownLine shown;
            shown.position = block.position() + line.textStart();
            shown.text = block.text().mid(line.textStart(), line.textLength());
            if (shown.text.endsWith(QChar::LineSeparator)) {
                shown.text.chop(1);
            }
            QTextCursor cursor(block);
            cursor.setPosition(shown.position);
            const QRect rect = editor->cursorRect(cursor);
            if (rect.top() >= editor->viewport()->height()) {
                below = true;
                break;
            }
            shown.top = rect.top();
            shown.height = static_cast<int>(line.height());
            for (const auto& entry : numbers) {
                if (same_y(entry.top, rect.top())) {
                    shown.number = entry.number;
                }
            }
            for (qreal band : bands) {
                shown.band = shown.band || same_y(band, rect.top());
            }
            const int visible_top = std::max(shown.top, 0);
            const int visible_bottom = std::min(shown.top + shown.height, picture.height());
            if (visible_bottom <= visible_top) {
                continue;  // a sliver above the viewport
            }
            shown.right_edge =
                picture.pixel(picture.width() - 2, (visible_top + visible_bottom - 1) / 2);
            lines.push_back(shown);
        }
        if (below) {
            break;
        }
    }
    return lines;
}

// One shown line as "number text", number "-" when none, a "*" after the number for a band.
inline QString describe(const ShownLine& line) {
    const QString number = line.number > 0 ? QString::number(line.number) : QStringLiteral("-");
    return number + (line.band ? QStringLiteral("*") : QString()) + QLatin1Char(' ') + line.text;
}

inline QStringList describe(const std::vector<ShownLine>& lines) {
    QStringList out;
    for (const ShownLine& line : lines) {
        out << describe(line);
    }
    return out;
}

// Document ranges of the extra selections styled as time tags, checking their colour.
inline std::vector<std::pair<int, int>> tag_ranges(const LyricEditor& editor, bool* all_blue) {
    std::vector<std::pair<int, int>> ranges;
    *all_blue = true;
    for (const QTextEdit::ExtraSelection& selection : editor.extraSelections()) {
        if (selection.format.property(STYLE_NAME_PROPERTY).toString() !=
            QLatin1String(TIME_TAG_STYLE)) {
            continue;
        }
        *all_blue = *all_blue && selection.format.foreground().color() == TIME_TAG_COLOR;
        ranges.emplace_back(selection.cursor.selectionStart(), selection.cursor.selectionEnd());
    }
    return ranges;
}

}  // namespace quilmere::ui::probe
