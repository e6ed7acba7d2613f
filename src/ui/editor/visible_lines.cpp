#include "ui/editor/visible_lines.h"

#include <QTextDocument>
#include <QTextLayout>

#include "text/lyrics/lines/line_rules.h"
#include "ui/editor/line_break_index.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/utf16_lines.h"

namespace quilmere::ui {

namespace {

// Appends the shown lines of one laid-out block.
void add_block_lines(const QTextBlock& block, qreal block_top, std::int64_t first_number,
                     int text_length, std::vector<VisibleLine>& lines) {
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    const QStringView view(text);
    std::int64_t number = first_number;
    int counted_to = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine shown = layout->lineAt(i);
        const int start = shown.textStart();
        // Counts only the stretch since the previous shown line, so each unit is scanned once: a
        // block numbered 5 with one break before its second shown line gives 5, then 6.
        number += count_line_breaks(view.sliced(counted_to, start - counted_to));
        counted_to = start;

        VisibleLine line;
        line.block = block;
        line.text_start = start;
        line.top = block_top + shown.y();
        line.height = shown.height();
        line.ascent = shown.ascent();
        // A text line begins here unless this is the empty end of the text, or the layout
        // broke the line somewhere other than after a line break.
        const bool after_break = start == 0 || text::is_line_break(view[start - 1].unicode());
        // For "a\n" the text length is 2 and the last block starts at 2, so that line keeps number
        // 0 and is not blank.
        if (after_break && block.position() + start < text_length) {
            line.number = number;
            line.blank = is_blank_line(view.sliced(start, line_end(view, start) - start));
        }
        lines.push_back(line);
    }
}

}  // namespace

std::vector<VisibleLine> visible_lines(const LyricEditor& editor) {
    std::vector<VisibleLine> lines;
    // characterCount() includes the final paragraph separator, so an empty document gives 0 here.
    const int text_length = editor.document()->characterCount() - 1;
    const qreal bottom = editor.viewport()->height();
    for (QTextBlock block = editor.first_visible_block(); block.isValid(); block = block.next()) {
        // Asking for the geometry also makes Qt lay the block out, which add_block_lines() relies
        // on.
        const QRectF geometry = editor.block_geometry(block);
        if (geometry.top() >= bottom) {
            break;
        }
        if (!block.isVisible()) {
            continue;
        }
        add_block_lines(block, geometry.top(), editor.line_index().line_number_at(block),
                        text_length, lines);
    }
    return lines;
}

}  // namespace quilmere::ui
