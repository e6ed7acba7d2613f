#include "ui/timeline/timeline_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "media/playback_clock.h"
#include "ui/text_bridge.h"
#include "ui/timeline/timeline_geometry.h"
#include "ui/timeline/timeline_look.h"
#include "ui/timeline/timeline_painter.h"

namespace quilmere::ui {

namespace {

// One notch of the wheel: zooms by this factor, or scrolls by this part of what is shown.
constexpr double ZOOM_STEP = 1.25;
constexpr double SCROLL_STEP = 0.1;
constexpr double NOTCH = 120;
// How near a blank line's line the mouse counts as over it, in pixels either side.
constexpr qreal MARKER_REACH = 3;

// As the karaoke screen: half the screen's refresh interval.
int frame_interval(const QScreen* screen) {
    const qreal rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    return std::clamp(static_cast<int>(std::floor(500 / rate)), 2, 8);
}

}  // namespace

TimelineView::TimelineView(media::PlaybackClock& clock, QWidget* parent)
    : QWidget(parent), clock_(clock) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    scale_.set_width(width());
    frame_timer_.setTimerType(Qt::PreciseTimer);
    connect(&frame_timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&clock_, &media::PlaybackClock::state_changed, this, &TimelineView::follow_clock);
    connect(&clock_, &media::PlaybackClock::jumped, this, qOverload<>(&QWidget::update));
    follow_clock();
}

void TimelineView::set_text(const QString& text, text::TagForm form) {
    set_timing(text, text::read_timing(utf16_view(text), form));
}

void TimelineView::set_timing(const QString& text, text::TimingRead read) {
    text_ = text;
    content_ = timeline_of(std::move(read));
    refusal_ = refusal_line(content_.read);
    place_again();
}

void TimelineView::set_blank_lines(std::vector<text::FormBlankLineReason> blanks,
                                   text::Milliseconds threshold, bool balanced) {
    blanks_ = std::move(blanks);
    threshold_ = threshold;
    balanced_ = balanced;
    content_.place_blank_lines(blanks_, threshold_, balanced_);
    update();
}

void TimelineView::set_findings(std::vector<text::LineFinding> findings) {
    findings_ = std::move(findings);
    content_.place_findings(findings_);
    update();
}

void TimelineView::set_song(const media::Waveform* waveform, text::Milliseconds duration) {
    columns_.set_waveform(waveform);
    duration_ = std::max<text::Milliseconds>(0, duration);
    place_again();
}

void TimelineView::place_again() {
    content_.place_blank_lines(blanks_, threshold_, balanced_);
    content_.place_findings(findings_);
    // The whole song, and the text where it runs past the song's end.
    scale_.set_whole(std::max(duration_, content_.end));
    update();
}

void TimelineView::show_time(double from, double to) {
    scale_.show(from, to);
    update();
}

QRectF TimelineView::span_rect(std::size_t line) const {
    return ui::span_rect(scale_, TimelineRows{static_cast<qreal>(height())}, content_.read.model,
                         line);
}

QRectF TimelineView::page_rect(std::size_t page) const {
    return ui::page_rect(scale_, TimelineRows{static_cast<qreal>(height())},
                         content_.read.model.pages[page]);
}

std::optional<QRectF> TimelineView::marker_rect(std::size_t blank) const {
    for (const BlankMarker& marker : content_.markers) {
        if (marker.blank == blank) {
            return flag_rect(scale_, TimelineRows{static_cast<qreal>(height())}, marker.time);
        }
    }
    return std::nullopt;
}

std::optional<QRectF> TimelineView::mark_rect(std::size_t line) const {
    const auto mark = std::find_if(content_.marks.begin(), content_.marks.end(),
                                   [line](const FindingMark& found) { return found.line == line; });
    if (mark == content_.marks.end()) {
        return std::nullopt;
    }
    return ui::mark_rect(scale_, TimelineRows{static_cast<qreal>(height())}, content_.read.model,
                         line);
}

QString TimelineView::tip_at(QPointF at) const {
    const TimelineRows rows{static_cast<qreal>(height())};
    const text::TimingModel& model = content_.read.model;
    if (refusal_.isEmpty()) {
        for (const FindingMark& mark : content_.marks) {
            if (ui::mark_rect(scale_, rows, model, mark.line).adjusted(-2, -2, 2, 2).contains(at)) {
                return mark.tip;
            }
        }
    }
    // The marker nearest the mouse, within reach.
    const double reach = MARKER_REACH * scale_.span() / scale_.width();
    const double time = scale_.time_at(at.x());
    const auto near = std::partition_point(
        content_.markers.begin(), content_.markers.end(),
        [&](const BlankMarker& marker) { return static_cast<double>(marker.time) < time - reach; });
    if (near != content_.markers.end() && static_cast<double>(near->time) <= time + reach) {
        return marker_tip(*near);
    }
    return timeline_legend();
}

std::optional<std::size_t> TimelineView::line_at(QPointF at) const {
    if (!refusal_.isEmpty()) {
        return std::nullopt;
    }
    const text::TimingModel& model = content_.read.model;
    const double time = scale_.time_at(at.x());
    // Of the spans under the mouse, the one that starts last: it lies on top.
    std::optional<std::size_t> found;
    for (std::size_t line = content_.first_line_reaching(time);
         line < model.lines.size() && static_cast<double>(model.lines[line].from) <= time; ++line) {
        if (span_rect(line).contains(at)) {
            found = line;
        }
    }
    return found;
}

void TimelineView::follow_clock() {
    if (clock_.playing()) {
        frame_timer_.start(frame_interval(screen()));
    } else {
        frame_timer_.stop();
    }
    update();
}

void TimelineView::paint(QPainter& painter) {
    const std::vector<media::Peak>& peaks =
        columns_.columns(scale_.from(), scale_.to(), scale_.width());
    const TimelinePicture picture{
        content_,          text_,   scale_, TimelineRows{static_cast<qreal>(height())}, peaks,
        clock_.position(), refusal_};
    painter.setFont(font());
    paint_timeline(painter, picture);
}

void TimelineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}

void TimelineView::resizeEvent(QResizeEvent* event) {
    scale_.set_width(width());
    QWidget::resizeEvent(event);
}

bool TimelineView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), tip_at(help->pos()), this);
        return true;
    }
    return QWidget::event(event);
}

void TimelineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double time = std::clamp(scale_.time_at(event->position().x()), 0.0, scale_.whole());
    clock_.seek(static_cast<text::Milliseconds>(std::llround(time)));
    event->accept();
}

void TimelineView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (const auto line = line_at(event->position())) {
        emit line_activated(content_.read.model.lines[*line].start);
    }
    event->accept();
}

void TimelineView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / NOTCH;
    if (notches == 0) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        scale_.zoom(std::pow(ZOOM_STEP, notches), event->position().x());
    } else {
        // Turning the wheel away from oneself goes back in time, as a page scrolls up.
        scale_.scroll(-notches * SCROLL_STEP);
    }
    update();
    event->accept();
}

}  // namespace quilmere::ui
