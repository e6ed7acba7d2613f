#pragma once

// Internal to the text core. The rules for lines' ends and pages' shown times, once the lines
// of a text have been read, in either form.

#include <optional>
#include <span>

#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text::detail {

// What a timed line's end goes by, beside the next line's start.
struct EndFacts {
    Milliseconds last = 0;  // its last tag
    bool ends_by_tag = false;
    std::optional<Milliseconds> empty_timed;  // LRC form: the empty timed line right after it
};

// Sets every line's end (`facts` holds one for each line, in order) and every page's shown
// times; the lines' starts are in order.
void settle_times(TimingModel& model, std::span<const EndFacts> facts, Milliseconds lead);

}  // namespace quilmere::text::detail
