#pragma once

// The timeline's colours and the words that explain them. Its own light ground whatever the
// palette, like the editors' bands, so that the colours read the same everywhere.

#include <QColor>
#include <QString>

#include "ui/timeline/timeline_content.h"

namespace quilmere::ui {

inline const QColor TIMELINE_GROUND{0xff, 0xff, 0xff};
// Pages alternate between these two light bands.
inline const QColor PAGE_BAND_EVEN{0xdc, 0xe8, 0xf7};
inline const QColor PAGE_BAND_ODD{0xf7, 0xe9, 0xd2};
inline const QColor RULER_GROUND{0xee, 0xee, 0xec};
inline const QColor RULER_INK{0x3d, 0x38, 0x46};
inline const QColor WAVE_INK{0x77, 0x76, 0x7b};
inline const QColor SPAN_FILL{0x6b, 0x8f, 0xc7};
inline const QColor SPAN_EDGE{0x2a, 0x4d, 0x85};
inline const QColor SPAN_LABEL{0xff, 0xff, 0xff};
inline const QColor PAUSE_HATCH{0x5e, 0x5c, 0x64};
// The gutter's mark.
inline const QColor FINDING_MARK{0xc0, 0x1c, 0x28};
inline const QColor PLAYHEAD{0x00, 0x00, 0x00};
inline const QColor REFUSAL_INK{0xa5, 0x1d, 0x2d};

QColor marker_color(MarkerKind kind);
// 「青」 and the like, as the legend names the colour.
QString marker_color_name(MarkerKind kind);
// What a marker says over it: why its blank line is there, in the words of the output's
// tooltips, and its colour.
QString marker_tip(const BlankMarker& marker);
// What the colours and the marks mean, and what the mouse does.
QString timeline_legend();

}  // namespace quilmere::ui

namespace quilmere::ui {

// Why a refused text has no lines on the timeline, in one line: its first refusing line and
// how many more there are, in the karaoke screen's words; empty when nothing refuses.
QString refusal_line(const text::TimingRead& read);

}  // namespace quilmere::ui
