#pragma once

// SRT: one cue a page, numbered from 1 over the cues written, "HH:MM:SS,mmm --> HH:MM:SS,mmm",
// the page's written lines one a line, a blank line after each cue. Ruby is not written.

#include <string_view>

#include "text/lyrics/export/subtitle_export.h"

namespace quilmere::text {

SubtitleExport export_srt(std::string_view text, TagForm form, TimingOptions timing = {});

}  // namespace quilmere::text
