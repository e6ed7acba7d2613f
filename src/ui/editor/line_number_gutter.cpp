#include "ui/editor/line_number_gutter.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "ui/editor/editor_colors.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"

namespace quilmere::ui {

namespace {

constexpr int WIDTH_IN_DIGITS = 6;
constexpr int PADDING = 3;  // pixels on either side of the digits
// Dark enough to read on the gutter's fixed light grey, and apart from the tags' blue.
const QColor MARK_COLOR{0xc0, 0x1c, 0x28};

// The document position where a shown line starts.
std::size_t line_start(const VisibleLine& line) {
    return static_cast<std::size_t>(line.block.position() + line.text_start);
}

}  // namespace

LineNumberGutter::LineNumberGutter(LyricEditor* editor) : QWidget(editor), editor_(editor) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::vector<LineNumberGutter::Entry> LineNumberGutter::visible_numbers() const {
    return numbers_among(visible_lines(*editor_));
}

std::vector<LineNumberGutter::Entry> LineNumberGutter::numbers_among(
    const std::vector<VisibleLine>& lines) {
    std::vector<Entry> entries;
    for (const VisibleLine& line : lines) {
        if (line.number > 0) {
            entries.push_back({line.top, line.top + line.ascent, line.number});
        }
    }
    return entries;
}

void LineNumberGutter::set_mark_tips(MarkTips tips) {
    mark_tips_ = std::move(tips);
    update();
}

std::vector<LineNumberGutter::Mark> LineNumberGutter::visible_marks() const {
    return marks_among(visible_lines(*editor_));
}

std::vector<LineNumberGutter::Mark> LineNumberGutter::marks_among(
    const std::vector<VisibleLine>& lines) const {
    std::vector<Mark> marks;
    if (!mark_tips_) {
        return marks;
    }
    for (const VisibleLine& line : lines) {
        if (line.number > 0) {
            QString tip = mark_tips_(line_start(line));
            if (!tip.isEmpty()) {
                marks.push_back({line.top, line.height, line.number, std::move(tip)});
            }
        }
    }
    return marks;
}

QRectF LineNumberGutter::mark_area(qreal top, qreal height) const {
    // In the last digit's place: the numbers are left-aligned, so only a six-digit number
    // reaches it.
    const qreal side =
        std::min<qreal>(height * 0.6, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    return {width() - PADDING - side, top + (height - side) / 2, side, side};
}

bool LineNumberGutter::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const Mark& mark : visible_marks()) {
            if (help->pos().y() >= mark.top && help->pos().y() < mark.top + mark.height) {
                QToolTip::showText(help->globalPos(), mark.tip, this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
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
    // The shown lines are worked out once for the numbers and the marks.
    const std::vector<VisibleLine> lines = visible_lines(*editor_);
    for (const Entry& entry : numbers_among(lines)) {
        painter.drawText(QPointF(PADDING, entry.baseline), QString::number(entry.number));
    }
    // A triangle pointing at the line, over the number's background.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Mark& mark : marks_among(lines)) {
        const QRectF area = mark_area(mark.top, mark.height);
        QPainterPath triangle;
        triangle.moveTo(area.topLeft());
        triangle.lineTo(area.right(), area.center().y());
        triangle.lineTo(area.bottomLeft());
        triangle.closeSubpath();
        painter.fillPath(triangle, MARK_COLOR);
    }
}

}  // namespace quilmere::ui
