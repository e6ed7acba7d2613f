#include "ui/pauses/pause_chart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

#include "text/lyrics/format_defaults.h"
#include "text/lyrics/time_tags.h"
#include "ui/editor/decorations.h"
#include "ui/editor/text_bridge.h"

namespace quilmere::ui {

namespace {

constexpr int BINS = 48;
constexpr qreal GRAB_DISTANCE = 6;  // pixels either side of the line that pick it up
constexpr text::Centiseconds TICKS[] = {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 6000};

const QColor BAR_COLOR{0xb8, 0xb8, 0xb8};
const QColor BAND_OUTLINE{0xc8, 0xa8, 0x00};
const QColor LINE_COLOR{0xd0, 0x30, 0x30};

QString tick_label(text::Centiseconds time) {
    return time < 100 ? QString::number(static_cast<double>(time) / 100.0, 'g', 2)
                      : QString::number(time / 100);
}

}  // namespace

PauseChart::PauseChart(QWidget* parent)
    : QWidget(parent),
      bins_(BINS, 0),
      // The window sets the values it has at once; until then, those of a first start.
      threshold_(text::parse_threshold_utf8(text::DEFAULT_THRESHOLD).value_or(0)),
      line_count_(text::parse_interval_utf8(text::DEFAULT_LINE_COUNT).value_or(1)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("間の分布"));
    show_state();
}

void PauseChart::set_text(const QString& text) {
    lines_ = text::line_pauses(utf16_view(text));
    std::fill(bins_.begin(), bins_.end(), 0);
    bool any = false;
    for (const text::LinePause& line : lines_) {
        if (line.pause) {
            ++bins_[static_cast<std::size_t>(bin_of(*line.pause))];
            any = true;
        }
    }
    notice_.clear();
    if (!any) {
        notice_ = QStringLiteral("時間タグがありません");
        // Times in another common form are no tags here; say so, or the user wonders why.
        static const QRegularExpression other_form(QStringLiteral(R"(\[\d{2}:\d{2}(\.\d{2})?\])"));
        const QRegularExpressionMatch match = other_form.match(text);
        if (match.hasMatch()) {
            notice_ +=
                QStringLiteral(
                    "\n「%1」の形は時間タグとして読みません（[mm:ss:SS] の形だけを読みます）")
                    .arg(match.captured());
        }
    }
    show_state();
}

void PauseChart::set_threshold(std::optional<text::Centiseconds> threshold) {
    if (threshold && *threshold != threshold_) {
        threshold_ = *threshold;
        show_state();
    }
}

void PauseChart::set_line_count(std::optional<text::LineCount> line_count) {
    if (line_count && *line_count != line_count_) {
        line_count_ = *line_count;
        show_state();
    }
}

QString PauseChart::counts_text() const {
    const std::size_t blanks = text::count_stanza_breaks(lines_, threshold_, line_count_);
    const std::size_t stanzas = lines_.empty() ? 0 : blanks + 1;
    return QStringLiteral("段落 %1 ・ 空行 %2").arg(stanzas).arg(blanks);
}

void PauseChart::show_state() {
    update();
    setAccessibleDescription(
        notice_.isEmpty()
            ? QStringLiteral("%1、閾値 %2 秒")
                  .arg(counts_text(), QString::fromStdString(text::seconds_text(threshold_)))
            : notice_);
}

QRectF PauseChart::plot() const {
    const qreal text_height = fontMetrics().height();
    // Room above for the counts and below for the tick labels.
    return QRectF(12, text_height + 18, width() - 24, height() - 2 * text_height - 32);
}

qreal PauseChart::x_of(text::Centiseconds time) const {
    const QRectF area = plot();
    const double clamped = std::clamp<double>(static_cast<double>(time), AXIS_START, AXIS_END);
    const double share = std::log(clamped / AXIS_START) / std::log(double{AXIS_END} / AXIS_START);
    return area.left() + share * area.width();
}

text::Centiseconds PauseChart::time_at(qreal x) const {
    const QRectF area = plot();
    const double share = std::clamp((x - area.left()) / area.width(), 0.0, 1.0);
    return std::llround(AXIS_START * std::pow(double{AXIS_END} / AXIS_START, share));
}

int PauseChart::bin_of(text::Centiseconds pause) const {
    const double clamped = std::clamp<double>(static_cast<double>(pause), AXIS_START, AXIS_END);
    const double share = std::log(clamped / AXIS_START) / std::log(double{AXIS_END} / AXIS_START);
    return std::min(BINS - 1, static_cast<int>(share * BINS));
}

text::Centiseconds PauseChart::bin_start(int bin) const {
    return std::llround(AXIS_START *
                        std::pow(double{AXIS_END} / AXIS_START, static_cast<double>(bin) / BINS));
}

void PauseChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        focus.backgroundColor = palette().base().color();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.setPen(palette().text().color());
    if (!notice_.isEmpty()) {
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                         notice_);
        return;
    }
    const QRectF area = plot();
    painter.drawText(QRectF(0, 4, width(), fontMetrics().height()), Qt::AlignHCenter,
                     counts_text());

    const int highest = std::max(1, *std::max_element(bins_.begin(), bins_.end()));
    for (int bin = 0; bin < BINS; ++bin) {
        if (bins_[static_cast<std::size_t>(bin)] == 0) {
            continue;
        }
        const qreal left = area.left() + area.width() * bin / BINS;
        const qreal bar_height = area.height() * bins_[static_cast<std::size_t>(bin)] / highest;
        const QRectF bar(left, area.bottom() - bar_height, area.width() / BINS, bar_height);
        // The pauses of a bar that starts at or over the threshold all start a stanza.
        if (bin_start(bin) >= threshold_) {
            painter.setPen(BAND_OUTLINE);
            painter.setBrush(BLANK_LINE_COLOR);
        } else {
            painter.setPen(BAR_COLOR.darker(130));
            painter.setBrush(BAR_COLOR);
        }
        painter.drawRect(bar);
    }

    painter.setPen(palette().text().color());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    for (const text::Centiseconds tick : TICKS) {
        const qreal x = x_of(tick);
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
        const QString label = tick_label(tick);
        const qreal w = fontMetrics().horizontalAdvance(label);
        painter.drawText(QPointF(std::clamp(x - w / 2, 0.0, width() - w),
                                 area.bottom() + 6 + fontMetrics().ascent()),
                         label);
    }
    painter.drawText(QPointF(area.right() - fontMetrics().horizontalAdvance(QStringLiteral("秒")),
                             area.top() - 2),
                     QStringLiteral("秒"));

    const qreal line_x = x_of(threshold_);
    // Thicker while the keys move it: the style draws its focus frame only after Tab.
    painter.setPen(QPen(LINE_COLOR, hasFocus() ? 4 : 2));
    painter.drawLine(QPointF(line_x, area.top()), QPointF(line_x, area.bottom()));
}

void PauseChart::mousePressEvent(QMouseEvent* event) {
    if (notice_.isEmpty() && event->button() == Qt::LeftButton &&
        std::abs(event->position().x() - x_of(threshold_)) <= GRAB_DISTANCE) {
        dragging_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PauseChart::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        threshold_ = time_at(event->position().x());
        show_state();
        emit threshold_dragged(threshold_);
        return;
    }
    const bool near =
        notice_.isEmpty() && std::abs(event->position().x() - x_of(threshold_)) <= GRAB_DISTANCE;
    setCursor(near ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void PauseChart::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        threshold_ = time_at(event->position().x());
        show_state();
        emit threshold_dragged(threshold_);
        emit threshold_released(threshold_);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

std::optional<text::Centiseconds> PauseChart::key_target(int key) const {
    switch (key) {
        case Qt::Key_Home:
            return AXIS_START;
        case Qt::Key_End:
            return AXIS_END;
        case Qt::Key_Right:
            // To the next edge of a bar, the axis's end being the last one.
            for (int edge = 0; edge <= BINS; ++edge) {
                if (bin_start(edge) > threshold_) {
                    return bin_start(edge);
                }
            }
            return threshold_;
        case Qt::Key_Left:
            for (int edge = BINS; edge >= 0; --edge) {
                if (bin_start(edge) < threshold_) {
                    return bin_start(edge);
                }
            }
            return threshold_;
        default:
            return std::nullopt;
    }
}

void PauseChart::keyPressEvent(QKeyEvent* event) {
    const std::optional<text::Centiseconds> target =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier
            ? key_target(event->key())
            : std::nullopt;
    // Where the line cannot be dragged, the keys do not move it either.
    if (!target || !notice_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (*target != threshold_) {
        threshold_ = *target;
        show_state();
        emit threshold_dragged(threshold_);
        emit threshold_released(threshold_);
    }
}

}  // namespace quilmere::ui
