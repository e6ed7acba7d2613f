#pragma once

// Where each thing stands on a timeline of a given height, across the time its scale shows:
// the painter draws there, and the widget finds there what the mouse is over.
//
//   ruler           time labels; the blank lines' flags and the ticks under them
//   waveform        the song's peaks; the page check's marks at its foot
//   two lanes       the lines' spans, a page's lines alternating between them

#include <QRectF>
#include <cstddef>

#include "text/lyrics/timing/timing_model.h"
#include "ui/timeline/timeline_scale.h"

namespace quilmere::ui {

struct TimelineRows {
    static constexpr qreal RULER = 24;
    static constexpr qreal FLAG_HEIGHT = 8;  // at the ruler's foot, under its labels
    static constexpr qreal LANE = 18;
    static constexpr qreal LANE_GAP = 1;
    static constexpr qreal MARGIN = 3;  // under the lanes
    static constexpr qreal MARK = 8;    // a finding mark's side
    static constexpr qreal FLAG = 7;    // a blank line's flag's width

    qreal height = 0;

    qreal wave_top() const { return RULER; }
    qreal lanes_top() const { return height - MARGIN - 2 * LANE - LANE_GAP; }
    qreal wave_bottom() const { return lanes_top() - MARK - 1; }
    qreal lane_top(std::size_t lane) const {
        return lanes_top() + static_cast<qreal>(lane) * (LANE + LANE_GAP);
    }
};

// Which lane a line's span runs in: a page's lines alternate, so that lines that meet or
// overlap stay apart.
inline std::size_t lane_of(const text::TimingModel& model, std::size_t line) {
    return (line - model.pages[model.lines[line].page].first_line) % 2;
}

QRectF span_rect(const TimelineScale& scale, const TimelineRows& rows,
                 const text::TimingModel& model, std::size_t line);
// From the ruler's top to the widget's foot.
QRectF page_rect(const TimelineScale& scale, const TimelineRows& rows, const text::TimedPage& page);
// The flag in the ruler over the turn at `time`; its line runs down from it.
QRectF flag_rect(const TimelineScale& scale, const TimelineRows& rows, text::Milliseconds time);
// Above the start of the span, pointing down at it.
QRectF mark_rect(const TimelineScale& scale, const TimelineRows& rows,
                 const text::TimingModel& model, std::size_t line);

}  // namespace quilmere::ui
