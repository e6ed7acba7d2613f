#pragma once

namespace quilmere::text {

// The threshold and interval texts that formatting starts with, in the window, in a missing or
// unreadable settings file and in the batch tool: a pause of 2.10 seconds, groups of two.
inline constexpr char DEFAULT_THRESHOLD[] = "00:02:10";
inline constexpr char DEFAULT_LINE_COUNT[] = "2";

// The shortest time a page should stay on screen, for the page check: 2.00 seconds.
inline constexpr char DEFAULT_MIN_PAGE[] = "00:02:00";

}  // namespace quilmere::text
