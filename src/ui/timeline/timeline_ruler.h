#pragma once

#include <QString>
#include <QtGlobal>

#include "ui/timeline/timeline_scale.h"

class QPainter;

namespace quilmere::ui {

// The step between the ruler's ticks: the shortest of 0.1 s, 0.2 s, 0.5 s, 1 s, 2 s, 5 s,
// 10 s, 15 s, 30 s and whole minutes (1, 2, 5, 10, 30) that leaves `room` pixels for each
// tick's label at `pixels_per_ms`.
text::Milliseconds ruler_step(double pixels_per_ms, qreal room);
// A tick's label: 「1:05」, with tenths where the step is under a second: 「1:05.2」.
QString ruler_label(text::Milliseconds time, text::Milliseconds step);

// The row of ticks across the top, `height` high, their labels in the top `label_height`.
void paint_ruler(QPainter& painter, const TimelineScale& scale, qreal height, qreal label_height);

}  // namespace quilmere::ui
