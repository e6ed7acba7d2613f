#pragma once

// WebVTT: "WEBVTT", a blank line, then one cue a page without an identifier, times as
// "HH:MM:SS.mmm", a blank line after each cue. Inside a cue a timestamp "<HH:MM:SS.mmm>" stands
// before each segment that starts after the cue's start, after the cue's last timestamp so far
// and before the cue's end, so that players which style :past and :future show the wipe. Ruby
// lines are written as "<ruby>base<rt>reading</rt></ruby>" (ruby_places.h).

#include <string_view>

#include "text/lyrics/export/subtitle_export.h"

namespace quilmere::text {

SubtitleExport export_vtt(std::string_view text, TagForm form, TimingOptions timing = {});

}  // namespace quilmere::text
