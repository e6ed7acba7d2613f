#pragma once

// The promises that every timing keeps, for the tests and the fuzzer: pages and lines in order,
// every end at or after its start, every page shown for no negative time from no later than its
// first line, and the lookups by binary search find what a look at every line and page finds.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "text/lyrics/timing/timing_lookup.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text::checks {

// The promises of a timing, as a failure message; empty when all are kept.
inline std::string check_model(const TimingModel& model) {
    std::ostringstream fault;
    std::size_t next_line = 0;
    std::size_t next_segment = 0;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        const TimedPage& page = model.pages[p];
        if (page.first_line != next_line || page.line_count == 0) {
            fault << "page " << p << " does not follow the page before; ";
        }
        next_line += page.line_count;
        if (next_line > model.lines.size() || page.first_line >= model.lines.size() ||
            page.first_line + page.line_count > model.lines.size()) {
            return fault.str() + "pages past the lines; ";
        }
        const Milliseconds first = model.lines[page.first_line].from;
        if (page.shown_from < 0 || page.shown_from > first || page.shown_until < page.shown_from) {
            fault << "page " << p << " shown badly; ";
        }
        if (p > 0) {
            const TimedPage& before = model.pages[p - 1];
            if (page.shown_from < std::min(before.shown_until, first)) {
                fault << "page " << p << " shown before the page before ends; ";
            }
            if (page.shown_from < before.shown_from) {
                fault << "page " << p << " shown before the page before; ";
            }
        }
        for (const TimedLine& line : model.lines_of(page)) {
            if (line.page != p || line.until < line.from || line.until > page.shown_until) {
                fault << "line " << line.line << " timed badly; ";
            }
        }
    }
    if (next_line != model.lines.size()) {
        fault << "lines without a page; ";
    }
    for (std::size_t i = 0; i < model.lines.size(); ++i) {
        const TimedLine& line = model.lines[i];
        if (i > 0 &&
            (line.line <= model.lines[i - 1].line || line.from < model.lines[i - 1].from)) {
            fault << "line " << line.line << " out of order; ";
        }
        if (line.first_segment != next_segment) {
            fault << "line " << line.line << " segments do not follow; ";
        }
        next_segment += line.segment_count;
        if (next_segment > model.segments.size() ||
            line.first_segment + line.segment_count > model.segments.size()) {
            return fault.str() + "segments past the end; ";
        }
        Milliseconds time = line.from;
        std::size_t offset = line.start;
        for (const TimedSegment& s : model.segments_of(line)) {
            if (s.from < time || s.start < offset || s.end <= s.start || s.end > line.end) {
                fault << "line " << line.line << " segment out of order; ";
            }
            time = s.from;
            offset = s.end;
        }
    }
    return fault.str();
}

// The lookups against a look at every line and page, at each time where something changes.
inline std::string check_lookups(const TimingModel& model) {
    std::vector<Milliseconds> times = {-1};
    for (const TimedPage& page : model.pages) {
        times.insert(times.end(), {page.shown_from, page.shown_until});
    }
    for (const TimedLine& line : model.lines) {
        times.insert(times.end(), {line.from, line.until});
    }
    for (const TimedSegment& segment : model.segments) {
        times.push_back(segment.from);
    }
    std::ostringstream fault;
    for (const Milliseconds edge : times) {
        for (const Milliseconds t : {edge - 1, edge}) {
            std::optional<SungAt> sung;
            for (std::size_t i = 0; i < model.lines.size(); ++i) {
                const TimedLine& line = model.lines[i];
                if (line.from <= t) {
                    sung = t < line.until ? std::optional(SungAt{line.page, i, std::nullopt})
                                          : std::nullopt;
                }
            }
            if (sung) {
                const TimedLine& line = model.lines[sung->line];
                for (std::size_t k = 0; k < line.segment_count; ++k) {
                    if (model.segments[line.first_segment + k].from <= t) {
                        sung->segment = line.first_segment + k;
                    }
                }
            }
            std::optional<std::size_t> shown;
            for (std::size_t p = 0; p < model.pages.size(); ++p) {
                if (model.pages[p].shown_from <= t) {
                    shown = t < model.pages[p].shown_until ? std::optional(p) : std::nullopt;
                }
            }
            if (sung_at(model, t) != sung || page_shown_at(model, t) != shown) {
                fault << "lookup at " << t << "; ";
            }
        }
    }
    return fault.str();
}

inline std::string check_read(const TimingRead& read) {
    if (!read.done()) {
        for (std::size_t i = 1; i < read.refused.size(); ++i) {
            if (read.refused[i].line < read.refused[i - 1].line) {
                return "refusals out of order";
            }
        }
        return read.model == TimingModel{} ? "" : "a model beside refusals";
    }
    return check_model(read.model) + check_lookups(read.model);
}

}  // namespace quilmere::text::checks
