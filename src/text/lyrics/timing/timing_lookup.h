#pragma once

// What is sung and shown at a moment of a text's timing, found by binary search: a karaoke
// screen asks this at every frame, a timeline at every move of its cursor.

#include <cstddef>
#include <optional>

#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text {

struct SungAt {
    std::size_t page = 0;  // index into TimingModel::pages
    std::size_t line = 0;  // index into TimingModel::lines
    // Index into TimingModel::segments; none while the line's first segment has not begun (its
    // text starts at a later tag than its first) or when it has no text.
    std::optional<std::size_t> segment;
    friend bool operator==(const SungAt&, const SungAt&) = default;
};

// The line sung at `time`: the latest line that has started by then (of lines that start
// together, the last), while it lasts, from its start until its end (exclusive). A line that
// starts before another has ended takes over from its start. Within it, the latest segment that
// has begun, in the same way.
std::optional<SungAt> sung_at(const TimingModel& model, Milliseconds time);

// The page shown at `time`: the latest page shown from then or earlier, until it is no longer
// shown (exclusive). Where two pages' shown times overlap the later page takes over from its
// shown_from. An index into TimingModel::pages.
std::optional<std::size_t> page_shown_at(const TimingModel& model, Milliseconds time);

}  // namespace quilmere::text
