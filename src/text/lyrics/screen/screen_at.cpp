#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "text/lyrics/screen/screen_model.h"
#include "text/lyrics/timing/timing_lookup.h"

namespace quilmere::text {

namespace {

// From 0 before `from` to 1 at `until`, linearly; 1 from `from` on when the two are one time.
double fill_between(Milliseconds from, Milliseconds until, Milliseconds time) {
    if (time < from) {
        return 0.0;
    }
    if (time >= until) {
        return 1.0;
    }
    return static_cast<double>(time - from) / static_cast<double>(until - from);
}

// The share of a base's code points that the fronts of its segments' fills have passed.
double base_fill(const ScreenModel& screen, const ScreenRuby& ruby, const ScreenFrame& frame,
                 const LineFill& line) {
    const std::size_t first_segment = screen.timing.model.lines[line.line].first_segment;
    double filled = 0.0;
    double total = 0.0;
    for (const BasePart& part : screen.parts_of(ruby)) {
        const double fill = frame.segment_fills[line.first_fill + part.segment - first_segment];
        const auto points = static_cast<double>(part.points);
        filled += std::clamp((fill - part.from) / (part.to - part.from), 0.0, 1.0) * points;
        total += points;
    }
    return total > 0.0 ? filled / total : 0.0;
}

// The first ruby of line `line` (rubies are by line).
std::size_t first_ruby_of(const ScreenModel& screen, std::size_t line) {
    const auto found =
        std::lower_bound(screen.rubies.begin(), screen.rubies.end(), line,
                         [](const ScreenRuby& ruby, std::size_t l) { return ruby.line < l; });
    return static_cast<std::size_t>(found - screen.rubies.begin());
}

}  // namespace

void append_line_fill(const ScreenModel& screen, std::size_t index, Milliseconds time,
                      ScreenFrame& frame) {
    const TimingModel& model = screen.timing.model;
    const TimedLine& line = model.lines[index];
    LineFill shown{index, frame.segment_fills.size(), frame.rubies.size(), 0};
    for (std::size_t s = line.first_segment; s < line.first_segment + line.segment_count; ++s) {
        frame.segment_fills.push_back(
            fill_between(model.segments[s].from, screen.segment_until[s], time));
    }
    for (std::size_t r = first_ruby_of(screen, index);
         r < screen.rubies.size() && screen.rubies[r].line == index; ++r) {
        const ScreenRuby& ruby = screen.rubies[r];
        frame.rubies.push_back({r, frame.piece_fills.size()});
        ++shown.ruby_count;
        for (const RubyPiece& piece : screen.pieces_of(ruby)) {
            frame.piece_fills.push_back(ruby.own_tags ? fill_between(piece.from, piece.until, time)
                                                      : base_fill(screen, ruby, frame, shown));
        }
    }
    frame.lines.push_back(shown);
}

namespace {

// The last page shown from `time` or earlier, shown still or not.
std::optional<std::size_t> current_page(const TimingModel& model, Milliseconds time) {
    const auto after =
        std::upper_bound(model.pages.begin(), model.pages.end(), time,
                         [](Milliseconds t, const TimedPage& page) { return t < page.shown_from; });
    if (after == model.pages.begin()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::prev(after) - model.pages.begin());
}

}  // namespace

void screen_at(const ScreenModel& screen, Milliseconds time, ScreenFrame& frame) {
    const TimingModel& model = screen.timing.model;
    frame.page = page_shown_at(model, time);
    frame.page_count = model.pages.size();
    frame.countdown_dots = 0;
    frame.lines.clear();
    frame.segment_fills.clear();
    frame.rubies.clear();
    frame.piece_fills.clear();
    if (!frame.page) {
        return;
    }
    const TimedPage& page = model.pages[*frame.page];
    const Milliseconds start = model.lines[page.first_line].from;
    if (page.counts_down && time < start) {
        const auto seconds = static_cast<int>((start - time + 999) / 1000);
        frame.countdown_dots = std::min(seconds, COUNTDOWN_DOTS);
    }
    for (std::size_t i = page.first_line; i < page.first_line + page.line_count; ++i) {
        append_line_fill(screen, i, time, frame);
    }
}

ScreenFrame screen_at(const ScreenModel& screen, Milliseconds time) {
    ScreenFrame frame;
    screen_at(screen, time, frame);
    return frame;
}

double reading_fill(const ScreenFrame& frame, const RubyFill& ruby, const ScreenModel& screen) {
    const auto pieces = screen.pieces_of(screen.rubies[ruby.ruby]);
    const auto fills = frame.fills_of(ruby, screen);
    double filled = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const auto length = static_cast<double>(pieces[k].end - pieces[k].start);
        filled += fills[k] * length;
        total += length;
    }
    return total > 0.0 ? filled / total : 0.0;
}

std::optional<std::size_t> next_page(const TimingModel& model, Milliseconds time) {
    const std::optional<std::size_t> current = current_page(model, time);
    const std::size_t next = current ? *current + 1 : 0;
    if (next >= model.pages.size()) {
        return std::nullopt;
    }
    return next;
}

std::optional<Milliseconds> next_page_time(const TimingModel& model, Milliseconds time) {
    const std::optional<std::size_t> next = next_page(model, time);
    if (!next) {
        return std::nullopt;
    }
    return model.pages[*next].shown_from;
}

std::optional<Milliseconds> previous_page_time(const TimingModel& model, Milliseconds time) {
    const std::optional<std::size_t> current = current_page(model, time);
    if (!current || *current == 0) {
        return std::nullopt;
    }
    return model.pages[*current - 1].shown_from;
}

std::span<const PageFinding> page_findings(const TimingModel& model, std::size_t page,
                                           std::span<const PageFinding> findings) {
    const TimedPage& shown = model.pages[page];
    const std::size_t from = model.lines[shown.first_line].start;
    const std::size_t to = model.lines[shown.first_line + shown.line_count - 1].end;
    const auto first = std::lower_bound(
        findings.begin(), findings.end(), from,
        [](const PageFinding& finding, std::size_t at) { return finding.start < at; });
    const auto last = std::upper_bound(
        first, findings.end(), to,
        [](std::size_t at, const PageFinding& finding) { return at < finding.start; });
    return {first, last};
}

}  // namespace quilmere::text
