#include "text/lyrics/timing/timing_lookup.h"

#include <algorithm>
#include <iterator>

namespace quilmere::text {

namespace {

// The last of `items` (sorted by `time_of`) whose time is `time` or earlier, or items.end().
template <class Items, class TimeOf>
auto latest_begun(const Items& items, Milliseconds time, TimeOf time_of) {
    const auto after = std::upper_bound(
        items.begin(), items.end(), time,
        [&time_of](Milliseconds t, const auto& item) { return t < time_of(item); });
    return after == items.begin() ? items.end() : std::prev(after);
}

}  // namespace

std::optional<SungAt> sung_at(const TimingModel& model, Milliseconds time) {
    const auto line = latest_begun(model.lines, time, [](const TimedLine& l) { return l.from; });
    if (line == model.lines.end() || time >= line->until) {
        return std::nullopt;
    }
    SungAt sung{line->page, static_cast<std::size_t>(line - model.lines.begin()), std::nullopt};
    const auto segments = model.segments_of(*line);
    const auto segment = latest_begun(segments, time, [](const TimedSegment& s) { return s.from; });
    if (segment != segments.end()) {
        sung.segment = line->first_segment + static_cast<std::size_t>(segment - segments.begin());
    }
    return sung;
}

std::optional<std::size_t> page_shown_at(const TimingModel& model, Milliseconds time) {
    const auto page =
        latest_begun(model.pages, time, [](const TimedPage& p) { return p.shown_from; });
    if (page == model.pages.end() || time >= page->shown_until) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(page - model.pages.begin());
}

}  // namespace quilmere::text
