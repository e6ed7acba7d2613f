#include "ui/editor/line_number_gutter.h"

#include <QPaintEvent>
#include <QPainter>

#include "ui/editor/editor_colors.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"

namespace quilmere::ui {

namespace {

constexpr int WIDTH_IN_DIGITS = 6;
constexpr int PADDING = 3;  // pixels on either side of the digits

}  // namespace

LineNumberGutter::LineNumberGutter(LyricEditor* editor) : QWidget(editor), editor_(editor) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::vector<LineNumberGutter::Entry> LineNumberGutter::visible_numbers() const {
    std::vector<Entry> entries;
    for (const VisibleLine& line : visible_lines(*editor_)) {
        if (line.number > 0) {
            entries.push_back({line.top, line.top + line.ascent, line.number});
        }
    }
    return entries;
}

QSize LineNumberGutter::sizeHint() const {
    // The editor's font: the gutter is its child and does not set one of its own.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return {WIDTH_IN_DIGITS * digit + 2 * PADDING, 0};
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), GUTTER_BACKGROUND);
    painter.setPen(EDITOR_TEXT_COLOR);
    // The gutter's top edge is level with the viewport's, so viewport y is gutter y.
    for (const Entry& entry : visible_numbers()) {
        painter.drawText(QPointF(PADDING, entry.baseline), QString::number(entry.number));
    }
}

}  // namespace quilmere::ui
