#pragma once

// Internal to the text core. The one time-tag matcher, shared by the UTF-32 and UTF-16 searches and
// by the formatter's line scan, so that every caller agrees on what a tag is.

#include <cstddef>
#include <optional>

#include "text/lyrics/tags/tag_scan.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text::detail {

struct TagMatch {
    std::size_t end = 0;  // position just past the closing bracket
    Centiseconds value = 0;
    // Where "mm:ss:cc" starts: just past "[", or past the "N|" prefix when there is one.
    std::size_t time_start = 0;
};

// The usual form, "[mm:ss:cc]" in ASCII digits, read straight from the code units. Whatever it
// accepts, the full matcher accepts with the same end and value; whatever it refuses goes on to
// the full matcher.
template <class Units>
[[gnu::always_inline]] inline std::optional<TagMatch> match_plain_tag(const Units& text,
                                                                      std::size_t start) {
    if (!has_plain_time(text, start, U':') || text[start + 9] != U']') {
        return std::nullopt;
    }
    const auto field = [&](std::size_t k) { return static_cast<int>(plain_field(text, start, k)); };
    return TagMatch{start + PLAIN_TAG_LENGTH, time_to_cs(field(1), field(4), field(7)), start + 1};
}

// Tries a tag at `start`, which must hold "[". One pass: the run of digits after the bracket
// is either a prefix (when "|" follows it) or, when it is exactly two digits followed by ":",
// the minutes field; any other run cannot start a tag at this bracket. Kept out of line, and
// the usual form in line, so that the line scan's loops stay small.
template <class Reader>
[[gnu::noinline]] std::optional<TagMatch> match_any_tag(const Reader& reader, std::size_t start) {
    std::size_t pos = start + 1;
    const DigitRun run = read_digit_run(reader, pos, 2);
    char32_t after_run = 0;
    if (!reader.next(pos, after_run)) {
        return std::nullopt;
    }
    int mm = -1;
    std::size_t time_start = start + 1;
    if (run.digits > 0 && after_run == U'|') {
        time_start = pos;
        mm = read_field(reader, pos);
        if (mm < 0 || !read_char(reader, pos, U':')) {
            return std::nullopt;
        }
    } else if (run.digits == 2 && after_run == U':') {
        mm = static_cast<int>(run.value);
    } else {
        return std::nullopt;
    }
    const int ss = read_field(reader, pos);
    if (ss < 0 || !read_char(reader, pos, U':')) {
        return std::nullopt;
    }
    const int cc = read_field(reader, pos);
    if (cc < 0 || !read_char(reader, pos, U']')) {
        return std::nullopt;
    }
    return TagMatch{pos, time_to_cs(mm, ss, cc), time_start};
}

// The tag at `start`, which must hold "[", if there is one.
template <class Reader>
[[gnu::always_inline]] inline std::optional<TagMatch> match_tag(const Reader& reader,
                                                                std::size_t start) {
    if (const auto plain = match_plain_tag(reader.text, start)) {
        return plain;
    }
    return match_any_tag(reader, start);
}

// Calls `visit(start, match)` for every tag of the text, scanning from the start.
template <class Reader, class Visit>
void for_each_tag(const Reader& reader, Visit&& visit) {
    for_each_match(
        reader, [](auto unit) { return unit == '['; },
        [](const Reader& r, std::size_t start) { return match_tag(r, start); }, visit);
}

}  // namespace quilmere::text::detail
