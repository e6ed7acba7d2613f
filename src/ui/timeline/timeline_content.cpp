#include "ui/timeline/timeline_content.h"

#include <QStringList>
#include <algorithm>

#include "ui/pages/page_marks.h"

namespace quilmere::ui {

namespace {

// The first timed line that starts at `offset` or after it.
std::size_t line_from(const text::TimingModel& model, std::size_t offset) {
    const auto it = std::lower_bound(
        model.lines.begin(), model.lines.end(), offset,
        [](const text::TimedLine& line, std::size_t at) { return line.start < at; });
    return static_cast<std::size_t>(it - model.lines.begin());
}

MarkerKind kind_of(text::BreakReason reason, bool balanced) {
    switch (reason) {
        case text::BreakReason::pause:
            return MarkerKind::pause;
        case text::BreakReason::count:
            return balanced ? MarkerKind::balanced : MarkerKind::count;
        case text::BreakReason::headers:
            return MarkerKind::headers;
        case text::BreakReason::none:
            break;
    }
    return MarkerKind::by_hand;
}

}  // namespace

TimelineContent timeline_of(text::TimingRead read) {
    TimelineContent content;
    content.read = std::move(read);
    const text::TimingModel& model = content.read.model;
    content.reach.reserve(model.lines.size());
    text::Milliseconds reach = 0;
    for (const text::TimedLine& line : model.lines) {
        reach = std::max(reach, line.until);
        content.reach.push_back(reach);
    }
    content.end = reach;
    for (const text::TimedPage& page : model.pages) {
        content.end = std::max(content.end, page.shown_until);
    }
    return content;
}

TimelineContent read_timeline(std::u16string_view text, text::TagForm form) {
    return timeline_of(text::read_timing(text, form));
}

std::size_t TimelineContent::first_line_reaching(double time) const {
    const auto it = std::upper_bound(
        reach.begin(), reach.end(), time,
        [](double at, text::Milliseconds latest) { return at < static_cast<double>(latest); });
    return static_cast<std::size_t>(it - reach.begin());
}

void TimelineContent::place_blank_lines(const std::vector<text::FormBlankLineReason>& blanks,
                                        text::Milliseconds threshold, bool balanced) {
    markers.clear();
    shaded.clear();
    const text::TimingModel& model = read.model;
    if (model.lines.empty()) {
        return;
    }
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        const text::FormBlankLineReason& blank = blanks[i];
        const std::size_t next = line_from(model, blank.start);
        BlankMarker marker{0, kind_of(blank.reason, balanced), blank.pause, blank.interval, i};
        if (next < model.lines.size()) {
            // The turn is where the next page comes on screen.
            marker.time = model.pages[model.lines[next].page].shown_from;
            if (blank.pause && *blank.pause >= threshold) {
                const text::Milliseconds start = model.lines[next].from;
                shaded.push_back({start - *blank.pause, start});
            }
        } else {
            // After the last timed line: the text's end.
            marker.time = reach.back();
        }
        markers.push_back(marker);
    }
    // Offsets run with the text and pages' times never go backwards, so these are nearly in
    // order already; a stable sort keeps blank lines at one turn in the text's order.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const BlankMarker& a, const BlankMarker& b) { return a.time < b.time; });
    std::stable_sort(shaded.begin(), shaded.end(),
                     [](const ShadedPause& a, const ShadedPause& b) { return a.from < b.from; });
}

void TimelineContent::place_findings(const std::vector<text::LineFinding>& findings) {
    marks.clear();
    const text::TimingModel& model = read.model;
    for (const text::LineFinding& finding : findings) {
        const std::size_t line = line_from(model, finding.start);
        if (line >= model.lines.size()) {
            continue;
        }
        if (!marks.empty() && marks.back().line == line) {
            marks.back().tip += QLatin1Char('\n') + finding_tip(finding);
        } else {
            marks.push_back({line, finding_tip(finding)});
        }
    }
}

}  // namespace quilmere::ui
