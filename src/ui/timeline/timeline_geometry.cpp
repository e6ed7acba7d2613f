#include "ui/timeline/timeline_geometry.h"

namespace quilmere::ui {

QRectF span_rect(const TimelineScale& scale, const TimelineRows& rows,
                 const text::TimingModel& model, std::size_t line) {
    const text::TimedLine& timed = model.lines[line];
    const qreal left = scale.x_of(static_cast<double>(timed.from));
    const qreal right = scale.x_of(static_cast<double>(timed.until));
    return {left, rows.lane_top(lane_of(model, line)), right - left, TimelineRows::LANE};
}

QRectF page_rect(const TimelineScale& scale, const TimelineRows& rows,
                 const text::TimedPage& page) {
    const qreal left = scale.x_of(static_cast<double>(page.shown_from));
    const qreal right = scale.x_of(static_cast<double>(page.shown_until));
    return {left, rows.wave_top(), right - left, rows.height - rows.wave_top()};
}

QRectF flag_rect(const TimelineScale& scale, const TimelineRows&, text::Milliseconds time) {
    const qreal x = scale.x_of(static_cast<double>(time));
    return {x - TimelineRows::FLAG / 2, TimelineRows::RULER - TimelineRows::FLAG_HEIGHT,
            TimelineRows::FLAG, TimelineRows::FLAG_HEIGHT};
}

QRectF mark_rect(const TimelineScale& scale, const TimelineRows& rows,
                 const text::TimingModel& model, std::size_t line) {
    const qreal x = scale.x_of(static_cast<double>(model.lines[line].from));
    return {x - TimelineRows::MARK / 2, rows.lanes_top() - TimelineRows::MARK - 1,
            TimelineRows::MARK, TimelineRows::MARK};
}

}  // namespace quilmere::ui
