#include "ui/pauses/pause_column.h"

#include <QPaintEvent>
#include <QPainter>

#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pauses/pauses.h"
#include "ui/editor/editor_colors.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/utf16_lines.h"
#include "ui/editor/visible_lines.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

constexpr int WIDTH_IN_DIGITS = 6;  // "999.99"; longer pauses are cut at the left
constexpr int PADDING = 3;

}  // namespace

text::PauseAfter pause_after_line(const QTextBlock& block, int text_start,
                                  text::ReadingRules form) {
    QString text = block.text();
    text::PauseAfterLine pause(
        text::read_line(utf16_view(QStringView(text).sliced(text_start)), form));
    // The lines after it, within this block and then block by block: a block ends at LF, so a
    // CR just before its end and that LF are one break, and the next line starts the next block.
    QTextBlock current = block;
    qsizetype pos = line_end(text, text_start);
    while (!pause.done()) {
        if (pos < text.size()) {
            ++pos;  // past the break
        } else {
            current = current.next();
            if (!current.isValid()) {
                break;
            }
            text = current.text();
            pos = 0;
        }
        const qsizetype end = line_end(text, pos);
        const QStringView line = QStringView(text).sliced(pos, end - pos);
        if (!is_blank_line(line)) {
            pause.take(text::read_line(utf16_view(line), form));
        }
        pos = end;
    }
    return pause.result();
}

QString seconds_figure(text::Milliseconds milliseconds) {
    return QString::fromStdString(text::milliseconds_text(milliseconds));
}

QString pause_figure(text::Milliseconds pause, bool interval) {
    const QString figure = seconds_figure(pause);
    return interval ? QStringLiteral("〜") + figure : figure;
}

PauseColumn::PauseColumn(LyricEditor* editor) : QWidget(editor), editor_(editor) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    editor->set_side_column(this);
}

PauseColumn* PauseColumn::of(const LyricEditor& editor) {
    return qobject_cast<PauseColumn*>(editor.side_column());
}

std::vector<PauseColumn::Entry> PauseColumn::visible_pauses() const {
    std::vector<Entry> entries;
    for (const VisibleLine& line : visible_lines(*editor_)) {
        if (line.number == 0 || line.blank) {
            continue;
        }
        const text::PauseAfter after =
            pause_after_line(line.block, line.text_start, {editor_->tag_form(), at_lines_apart_});
        if (const auto pause = after.pause) {
            const bool reaches = threshold_ && *pause >= text::threshold_milliseconds(*threshold_);
            entries.push_back({line.top, line.top + line.ascent, line.number, *pause / 10, *pause,
                               reaches, after.interval, pause_figure(*pause, after.interval)});
        }
    }
    return entries;
}

void PauseColumn::set_at_lines_apart(bool apart) {
    if (apart != at_lines_apart_) {
        at_lines_apart_ = apart;
        update();
    }
}

void PauseColumn::set_threshold(std::optional<text::Centiseconds> threshold) {
    // This runs for each edit of the threshold entry; two unset thresholds compare equal and cause
    // no repaint.
    if (threshold != threshold_) {
        threshold_ = threshold;
        update();
    }
}

QSize PauseColumn::sizeHint() const {
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return {
        WIDTH_IN_DIGITS * digit + fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2 * PADDING,
        0};
}

void PauseColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), GUTTER_BACKGROUND);
    painter.setPen(EDITOR_TEXT_COLOR);
    QFont bold = font();
    bold.setBold(true);
    const qreal right = width() - PADDING;
    for (const Entry& entry : visible_pauses()) {
        painter.setFont(entry.reaches ? bold : font());
        // Measured after setFont, since bold digits can be wider and the right edges have to line
        // up.
        const qreal advance = painter.fontMetrics().horizontalAdvance(entry.figure);
        painter.drawText(QPointF(right - advance, entry.baseline), entry.figure);
    }
}

}  // namespace quilmere::ui
