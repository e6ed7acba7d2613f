#include "text/lyrics/timing/timing_rules.h"

#include <algorithm>
#include <cstddef>

namespace quilmere::text::detail {

namespace {

void settle_line(TimedLine& line, const EndFacts& facts, const TimedLine* next) {
    if (facts.ends_by_tag) {
        line.until = facts.last;
        line.end_by = LineEnd::last_tag;
    } else if (facts.empty_timed && *facts.empty_timed >= facts.last) {
        line.until = *facts.empty_timed;
        line.end_by = LineEnd::empty_timed;
    } else if (next != nullptr) {
        line.until = std::clamp(next->from, facts.last, facts.last + LONGEST_HOLD);
        line.end_by = LineEnd::next_line;
    } else {
        line.until = facts.last + LAST_LINE_HOLD;
        line.end_by = LineEnd::last_line;
    }
}

}  // namespace

void settle_times(TimingModel& model, std::span<const EndFacts> facts, Milliseconds lead) {
    const std::size_t count = model.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        settle_line(model.lines[i], facts[i], i + 1 < count ? &model.lines[i + 1] : nullptr);
    }
    lead = std::max<Milliseconds>(lead, 0);
    Milliseconds previous_end = 0;  // the first page's gap runs from 0
    for (TimedPage& page : model.pages) {
        const auto lines = model.lines_of(page);
        const Milliseconds first = lines.front().from;
        page.counts_down = first - previous_end >= COUNTDOWN_GAP;
        const Milliseconds page_lead = page.counts_down ? std::max(lead, COUNTDOWN_LEAD) : lead;
        page.shown_from =
            std::min(std::max({first - page_lead, previous_end, Milliseconds{0}}), first);
        page.shown_until = 0;
        for (const TimedLine& line : lines) {
            page.shown_until = std::max(page.shown_until, line.until);
        }
        previous_end = page.shown_until;
    }
}

}  // namespace quilmere::text::detail
