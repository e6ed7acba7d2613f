#pragma once

// Internal to the text core. What the matchers of both tag forms read alike: digits, runs of
// digits, the usual ten-unit shape in ASCII digits, and the search of a text for its tags. The
// check of the usual shape is always put in line: the formatter makes it at every line's tags.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "text/lyrics/tags/code_point_readers.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text::detail {

// Reads one decimal digit at `pos`; its value, or -1 (and `pos` unchanged) when there is none.
template <class Reader>
int read_digit(const Reader& reader, std::size_t& pos) {
    std::size_t p = pos;
    char32_t c = 0;
    if (!reader.next(p, c)) {
        return -1;
    }
    // ASCII digits, by far the most common in tags, without the call into the Unicode data.
    const int value = c - U'0' < 10 ? static_cast<int>(c - U'0') : decimal_digit_value(c);
    if (value >= 0) {
        pos = p;
    }
    return value;
}

// Reads two digits; their value, or -1.
template <class Reader>
int read_field(const Reader& reader, std::size_t& pos) {
    const int tens = read_digit(reader, pos);
    if (tens < 0) {
        return -1;
    }
    const int ones = read_digit(reader, pos);
    return ones < 0 ? -1 : tens * 10 + ones;
}

template <class Reader>
bool read_char(const Reader& reader, std::size_t& pos, char32_t wanted) {
    char32_t c = 0;
    return reader.next(pos, c) && c == wanted;
}

struct DigitRun {
    int digits = 0;          // all the digits of the run
    std::int64_t value = 0;  // the value of its first `most` digits
};

// Reads the whole run of digits at `pos`, however long; a matcher that takes at most `most`
// digits refuses a longer run by its count, and the value never grows past `most` digits.
template <class Reader>
DigitRun read_digit_run(const Reader& reader, std::size_t& pos, int most) {
    DigitRun run;
    for (int digit = read_digit(reader, pos); digit >= 0; digit = read_digit(reader, pos)) {
        if (run.digits < most) {
            run.value = run.value * 10 + digit;
        }
        ++run.digits;
    }
    return run;
}

inline constexpr std::size_t PLAIN_TAG_LENGTH = 10;

// Whether `start` begins the usual shape of both forms as far as its time, "?dd:dd" `separator`
// "dd" in ASCII digits, with room for the closer after it; read straight from the code units
// (ASCII is one unit in UTF-32, UTF-16 and UTF-8). The opener and the closer are the caller's to
// check. A bare yes or no, with the fields read apart, so that no optional stands in the way of
// the formatter's hottest test.
template <class Units>
[[gnu::always_inline]] inline bool has_plain_time(const Units& text, std::size_t start,
                                                  char32_t separator) {
    if (text.size() - start < PLAIN_TAG_LENGTH) {
        return false;
    }
    const auto digit = [&](std::size_t k) {
        return static_cast<std::uint32_t>(text[start + k]) - U'0';
    };
    const auto unit = [&](std::size_t k) { return static_cast<char32_t>(text[start + k]); };
    return digit(1) < 10 && digit(2) < 10 && unit(3) == U':' && digit(4) < 10 && digit(5) < 10 &&
           unit(6) == separator && digit(7) < 10 && digit(8) < 10;
}

// The two-digit field at `start + k` of a tag in the usual shape.
template <class Units>
std::uint32_t plain_field(const Units& text, std::size_t start, std::size_t k) {
    const auto digit = [&](std::size_t j) {
        return static_cast<std::uint32_t>(text[start + j]) - U'0';
    };
    return digit(k) * 10 + digit(k + 1);
}

// Calls `visit(start, match)` for every tag that `match(reader, start)` finds at a code unit
// for which `opens` holds, scanning from the start and going on past each tag found. Both forms
// open their tags with ASCII units, never part of a longer UTF-8 sequence or a surrogate pair,
// so looking at single code units skips exactly the positions where no tag can start.
template <class Reader, class Opens, class Match, class Visit>
void for_each_match(const Reader& reader, Opens opens, Match match, Visit&& visit) {
    const auto& text = reader.text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!opens(text[pos])) {
            ++pos;
            continue;
        }
        if (const auto found = match(reader, pos)) {
            visit(pos, *found);
            pos = found->end;
        } else {
            ++pos;
        }
    }
}

}  // namespace quilmere::text::detail
