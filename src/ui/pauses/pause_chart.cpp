#include "ui/pauses/pause_chart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "text/lyrics/tags/format_defaults.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/editor/decorations.h"
#include "ui/pauses/missing_tags_notice.h"

namespace quilmere::ui {

namespace {

constexpr int BINS = PauseBins::BINS;
constexpr qreal GRAB_DISTANCE = 6;  // pixels either side of the line that pick it up
// In centiseconds, from 0.05 s to 60 s; the first and last are the ends of the axis.
constexpr text::Centiseconds TICKS[] = {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 6000};

const QColor BAR_COLOR{0xb8, 0xb8, 0xb8};
const QColor BAND_OUTLINE{0xc8, 0xa8, 0x00};
const QColor LINE_COLOR{0xd0, 0x30, 0x30};

constexpr qreal NOTICE_MARGIN = 12;
constexpr qreal BUTTON_GAP = 8;  // between the note and its button

// A colour faded halfway into the background: the shade of the intervals.
QColor paler(const QColor& color, const QColor& background) {
    return QColor::fromRgbF((color.redF() + background.redF()) / 2,
                            (color.greenF() + background.greenF()) / 2,
                            (color.blueF() + background.blueF()) / 2);
}

// Below a second two significant digits are kept, so 5 gives 0.05 and 50 gives 0.5. From a second
// on the division drops any fraction, so ticks there have to be whole seconds.
QString tick_label(text::Centiseconds time) {
    return time < 100 ? QString::number(static_cast<double>(time) / 100.0, 'g', 2)
                      : QString::number(time / 100);
}

}  // namespace

PauseChart::PauseChart(QWidget* parent)
    : QWidget(parent),
      reading_(std::make_shared<PauseReading>()),
      // The window sets the values it has at once; until then, those of a first start.
      threshold_(text::parse_threshold_utf8(text::DEFAULT_THRESHOLD).value_or(0)),
      line_count_(text::parse_interval_utf8(text::DEFAULT_LINE_COUNT).value_or(1)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("間の分布"));
    read_as_lrc_ = new QPushButton(QStringLiteral("LRC として読む"), this);
    read_as_lrc_->setFocusPolicy(Qt::TabFocus);
    read_as_lrc_->hide();
    connect(read_as_lrc_, &QPushButton::clicked, this, &PauseChart::read_as_lrc_requested);
    show_state();
}

void PauseChart::set_reading(std::shared_ptr<const PauseReading> reading) {
    reading_ = std::move(reading);
    read_text();
}

void PauseChart::read_text() {
    bins_.read(reading_->lines);
    const MissingTagsNotice missing =
        bins_.pauses() == 0 ? missing_tags_notice(*reading_) : MissingTagsNotice{};
    notice_ = missing.text;
    const bool offer_lrc = missing.offer_lrc;
    read_as_lrc_->setVisible(offer_lrc);
    place_read_as_lrc();
    show_state();
    emit pauses_read();
}

// Sends no signal, so a listener may write a dragged value back without starting a loop. A value
// beyond the axis is kept as given; only its drawing is held to the axis.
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

void PauseChart::set_balance_pages(bool on) {
    if (on != balance_pages_) {
        balance_pages_ = on;
        show_state();
    }
}

text::ThresholdAdvice PauseChart::suggest_threshold() {
    const text::ThresholdAdvice advice = text::suggest_threshold(reading_->lines);
    if (advice.suggestion) {
        // A whole number of centiseconds, which the entry writes exactly. Let go even where the
        // line stands there already: the entry may hold a text that does not parse.
        let_go_at(advice.suggestion->threshold / 10);
    }
    return advice;
}

void PauseChart::move_line(text::Centiseconds threshold) {
    if (threshold != threshold_) {
        let_go_at(threshold);
    }
}

// The new threshold is stored and shown before the signals go out, so a slot that asks for
// threshold() or the counts gets the new ones. The drag signal comes first, as in a real drag.
void PauseChart::let_go_at(text::Centiseconds threshold) {
    threshold_ = threshold;
    show_state();
    emit threshold_dragged(threshold_);
    emit threshold_released(threshold_);
}

QString PauseChart::counts_text() const {
    const std::vector<text::FormLinePause>& lines = reading_->lines;
    const std::size_t blanks = text::count_stanza_breaks(
        lines, text::threshold_milliseconds(threshold_), line_count_, balance_pages_);
    const std::size_t stanzas = lines.empty() ? 0 : blanks + 1;
    return QStringLiteral("段落 %1 ・ 空行 %2").arg(stanzas).arg(blanks);
}

QString PauseChart::intervals_text() const {
    if (bins_.intervals() == 0) {
        return {};
    }
    return QStringLiteral("間 %1 件のうち %2 件は次の行の開始まで（〜）")
        .arg(bins_.pauses())
        .arg(bins_.intervals());
}

bool PauseChart::offers_lrc() const {
    // Hidden, not invisible: the dock may be hidden.
    return !read_as_lrc_->isHidden();
}

QRectF PauseChart::notice_area() const {
    const QRectF whole =
        QRectF(rect()).adjusted(NOTICE_MARGIN, NOTICE_MARGIN, -NOTICE_MARGIN, -NOTICE_MARGIN);
    if (read_as_lrc_->isHidden()) {
        return whole;
    }
    // The note and its button below it, centred together.
    const QRectF needed =
        fontMetrics().boundingRect(whole.toRect(), Qt::AlignCenter | Qt::TextWordWrap, notice_);
    const qreal together = needed.height() + BUTTON_GAP + read_as_lrc_->sizeHint().height();
    // In a widget 240 high, a note of 32 and a button of 24 take 64 with the gap: the note starts
    // at 88 and the button at 128. A note too tall to centre starts at the top margin instead.
    const qreal top = std::max(whole.top(), whole.center().y() - together / 2);
    return QRectF(whole.left(), top, whole.width(), needed.height());
}

void PauseChart::place_read_as_lrc() {
    if (read_as_lrc_->isHidden()) {
        return;
    }
    const QSize size = read_as_lrc_->sizeHint();
    const QRectF note = notice_area();
    read_as_lrc_->setGeometry(qRound(note.center().x() - size.width() / 2.0),
                              qRound(note.bottom() + BUTTON_GAP), size.width(), size.height());
}

void PauseChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The button is placed by hand from the widget's size, with no layout to move it.
    place_read_as_lrc();
}

void PauseChart::show_state() {
    update();
    QString description =
        notice_.isEmpty()
            ? QStringLiteral("%1、閾値 %2 秒")
                  .arg(counts_text(), QString::fromStdString(text::seconds_text(threshold_)))
            : notice_;
    if (notice_.isEmpty() && bins_.intervals() > 0) {
        description += QStringLiteral("、") + intervals_text();
    }
    setAccessibleDescription(description);
}

QRectF PauseChart::plot() const {
    const qreal text_height = fontMetrics().height();
    // Room above for the counts (and the intervals' line under them) and below for the ticks.
    const qreal above = bins_.intervals() > 0 ? 2 * text_height : text_height;
    return QRectF(12, above + 18, width() - 24, height() - above - text_height - 32);
}

qreal PauseChart::x_of(text::Centiseconds time) const {
    const QRectF area = plot();
    // Clamping also keeps a threshold of 0 away from the logarithm. The share is 0 at 5, 1 at 6000
    // and about a half at 173, the geometric middle of the two.
    const double clamped = std::clamp<double>(static_cast<double>(time), AXIS_START, AXIS_END);
    const double share = std::log(clamped / AXIS_START) / std::log(double{AXIS_END} / AXIS_START);
    return area.left() + share * area.width();
}

// The inverse of x_of, up to rounding to whole centiseconds: near the left end several
// neighbouring pixels give the same time. An x outside the plot gives the nearer end of the axis,
// so a drag may leave the widget.
text::Centiseconds PauseChart::time_at(qreal x) const {
    const QRectF area = plot();
    const double share = std::clamp((x - area.left()) / area.width(), 0.0, 1.0);
    return std::llround(AXIS_START * std::pow(double{AXIS_END} / AXIS_START, share));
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
        painter.drawText(notice_area(), Qt::AlignCenter | Qt::TextWordWrap, notice_);
        return;
    }
    const QRectF area = plot();
    const qreal text_height = fontMetrics().height();
    painter.drawText(QRectF(0, 4, width(), text_height), Qt::AlignHCenter, counts_text());
    if (bins_.intervals() > 0) {
        painter.drawText(QRectF(0, 4 + text_height, width(), text_height), Qt::AlignHCenter,
                         intervals_text());
    }

    const int highest = bins_.highest_bar();
    const QColor background = palette().base().color();
    const QColor under_fill = BAR_COLOR;
    const QColor over_fill = BLANK_LINE_COLOR;
    for (int bin = 0; bin < BINS; ++bin) {
        const qreal left = area.left() + area.width() * bin / BINS;
        // Each pause is coloured by its side of the threshold, also in the bar the line
        // crosses: those at or over it start a stanza. The pauses measured from the lines' ends
        // at the foot, the intervals above them.
        const PauseBins::Bar bar = bins_.bar(bin, threshold_);
        qreal bottom = area.bottom();
        for (const auto& [count, fill, pen] :
             {std::tuple{bar.measured_above, over_fill, BAND_OUTLINE},
              std::tuple{bar.measured_below, under_fill, under_fill.darker(130)},
              std::tuple{bar.intervals_above, paler(over_fill, background), BAND_OUTLINE},
              std::tuple{bar.intervals_below, paler(under_fill, background),
                         under_fill.darker(130)}}) {
            if (count == 0) {
                continue;
            }
            const qreal bar_height = area.height() * count / highest;
            painter.setPen(pen);
            painter.setBrush(fill);
            painter.drawRect(QRectF(left, bottom - bar_height, area.width() / BINS, bar_height));
            bottom -= bar_height;
        }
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
    // Only a left press close to the line picks it up; the threshold does not change until the
    // pointer moves or the button is let go. Other presses go on to the base class.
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
        // During a drag only threshold_dragged is sent, at each move; threshold_released waits for
        // the button.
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
        // Cleared before the signals, so a slot that runs during them finds the drag over.
        dragging_ = false;
        // The position is read once more, as the release may come at another place than the last
        // move.
        let_go_at(time_at(event->position().x()));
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
                if (PauseBins::bin_start(edge) > threshold_) {
                    return PauseBins::bin_start(edge);
                }
            }
            return threshold_;
        case Qt::Key_Left:
            for (int edge = BINS; edge >= 0; --edge) {
                if (PauseBins::bin_start(edge) < threshold_) {
                    return PauseBins::bin_start(edge);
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
    // Accepted even where the line cannot go further, so that a key pressed at the end of the axis
    // is not passed to the parent widget.
    event->accept();
    move_line(*target);
}

}  // namespace quilmere::ui
