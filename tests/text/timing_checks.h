#pragma once

// The timing of a text read in UTF-8 and in UTF-16, with its offsets in code points, so that
// the two readings compare with each other and with cases written in code points.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding/file_codec.h"
#include "text/lyrics/timing/timing_model.h"
#include "transform_checks.h"

namespace quilmere::text {

inline void PrintTo(const TimingRead& read, std::ostream* out) {
    *out << "{offset " << read.offset << ", refused";
    for (const RefusedTimedLine& r : read.refused) {
        *out << " " << r.line << ":" << static_cast<int>(r.reason) << "@" << r.start << "-"
             << r.end;
    }
    *out << ", notes";
    for (const NotedOffset& n : read.notes) {
        *out << " " << n.line << ":" << static_cast<int>(n.note);
    }
    for (const TimedPage& page : read.model.pages) {
        *out << "\n page " << page.shown_from << ".." << page.shown_until
             << (page.counts_down ? " countdown" : "");
        for (const TimedLine& line : read.model.lines_of(page)) {
            *out << "\n  line " << line.line << "@" << line.start << "-" << line.end << " "
                 << line.from << ".." << line.until << " by " << static_cast<int>(line.end_by);
            for (const TimedSegment& s : read.model.segments_of(line)) {
                *out << " [" << s.start << "-" << s.end << " " << s.from << "]";
            }
        }
    }
    *out << "}";
}

namespace checks {

// The read with every offset in code points; `point_at` gives the code point at each code unit
// offset (and at the end).
inline TimingRead in_code_points(TimingRead read, const std::vector<std::size_t>& point_at) {
    const auto move = [&point_at](std::size_t& offset) { offset = point_at[offset]; };
    for (TimedLine& line : read.model.lines) {
        move(line.start);
        move(line.end);
    }
    for (TimedSegment& segment : read.model.segments) {
        move(segment.start);
        move(segment.end);
    }
    for (RefusedTimedLine& refused : read.refused) {
        move(refused.start);
        move(refused.end);
    }
    for (NotedOffset& note : read.notes) {
        move(note.start);
        move(note.end);
    }
    return read;
}

// Code point index at each offset of `unit_offsets` (a code point's first unit), and at the end.
inline std::vector<std::size_t> point_index(const std::vector<std::size_t>& unit_offsets) {
    std::vector<std::size_t> point_at(unit_offsets.back() + 1, 0);
    for (std::size_t point = 0; point < unit_offsets.size(); ++point) {
        point_at[unit_offsets[point]] = point;
    }
    return point_at;
}

struct BothReads {
    TimingRead utf8;  // each in code points
    TimingRead utf16;
};

// The text's timing read from its UTF-8 and from its UTF-16 form.
inline BothReads read_both(std::u32string_view text, TagForm form, TimingOptions options = {}) {
    const auto [units, unit_offsets] = to_utf16(text);
    std::vector<std::size_t> byte_offsets;
    std::string bytes;
    for (const char32_t c : text) {
        byte_offsets.push_back(bytes.size());
        bytes += encode_text(std::u32string_view(&c, 1), "\n");
    }
    byte_offsets.push_back(bytes.size());
    return {in_code_points(read_timing(std::string_view(bytes), form, options),
                           point_index(byte_offsets)),
            in_code_points(read_timing(std::u16string_view(units), form, options),
                           point_index(unit_offsets))};
}

}  // namespace checks
}  // namespace quilmere::text
