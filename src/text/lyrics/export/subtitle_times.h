#pragma once

// Internal to the text core. Times as the subtitle formats write them.

#include <string>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text::detail {

// ASS counts in centiseconds: every time is rounded to the nearest one, halves up, before any
// difference is taken, so that durations of rounded times add up.
constexpr Milliseconds round_to_centiseconds(Milliseconds time) {
    return (time + 5) / 10;
}

// The first times that the formats cannot write: 10:00:00.00 in ASS (a time that rounds to it),
// 100 hours in SRT and WebVTT.
inline constexpr Milliseconds FIRST_LATE_ASS_TIME = 10 * 3600 * 1000 - 5;
inline constexpr Milliseconds FIRST_LATE_CUE_TIME = 100 * 3600 * 1000;

// "HH:MM:SS,mmm" (SRT, with ',') or "HH:MM:SS.mmm" (WebVTT, with '.'); under 100 hours.
void append_cue_time(std::string& out, Milliseconds time, char separator);
// "H:MM:SS.cc" of a time in centiseconds, under 10 hours.
void append_ass_time(std::string& out, Milliseconds centiseconds);

}  // namespace quilmere::text::detail
