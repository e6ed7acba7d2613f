#pragma once

// ASS karaoke: a fixed header with the style's Style line, then one Dialogue a written line of
// a page, from the page's shown time until the time it is shown until, the page's lines one
// above the other from the bottom (MarginV 60, and 120 more for each written line below). The
// text wipes segment by segment: "{\k<n>}" for the lead-in from the Dialogue's Start to the
// line's first text, "{\kf<d>}" before each segment's text, "{\k<d>}" before the white space of a
// pause between segments; the last segment runs to the line's end. Every time is rounded to
// whole centiseconds first, so that the durations add up to the line's end less the Start.
// Ruby is not written.

#include <string_view>

#include "text/lyrics/export/ass_style.h"
#include "text/lyrics/export/subtitle_export.h"

namespace quilmere::text {

SubtitleExport export_ass(std::string_view text, TagForm form, TimingOptions timing = {},
                          const AssStyle& style = {});

// The header, down to the Format line of [Events].
std::string ass_header(const AssStyle& style);

}  // namespace quilmere::text
