#pragma once

// Internal to the text core. The one time-tag matcher, shared by the UTF-32 and UTF-16 searches and
// by the formatter's line scan, so that every caller agrees on what a tag is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text::detail {

// Reads whole code points from UTF-32 text; positions are code points.
struct Utf32Reader {
    std::u32string_view text;

    // Puts the code point at `pos` into `c` and moves `pos` past it; false at the end.
    bool next(std::size_t& pos, char32_t& c) const {
        if (pos >= text.size()) {
            return false;
        }
        c = text[pos++];
        return true;
    }
};

// Reads whole code points from UTF-16 text; positions are code units. A surrogate that is not
// part of a well-formed pair reads as itself, an ordinary character.
struct Utf16Reader {
    std::u16string_view text;

    bool next(std::size_t& pos, char32_t& c) const {
        if (pos >= text.size()) {
            return false;
        }
        const char16_t unit = text[pos++];
        c = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && pos < text.size()) {
            const char16_t low = text[pos];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
                ++pos;
            }
        }
        return true;
    }
};

// Reads whole code points from UTF-8 text that has been checked to be well-formed; positions
// are bytes. Should a byte not start a complete sequence after all, it reads as itself (a value
// below U+0100, never a digit), so that reading stays inside the text.
struct Utf8Reader {
    std::string_view text;

    bool next(std::size_t& pos, char32_t& c) const {
        if (pos >= text.size()) {
            return false;
        }
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1 || text.size() - pos < length) {
            c = lead;
            ++pos;
            return true;
        }
        c = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3Fu);
        }
        pos += length;
        return true;
    }
};

struct TagMatch {
    std::size_t end = 0;  // position just past the closing bracket
    Centiseconds value = 0;
    // Where "mm:ss:cc" starts: just past "[", or past the "N|" prefix when there is one.
    std::size_t time_start = 0;
};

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

// The usual form, "[mm:ss:cc]" in ASCII digits, read straight from the code units (ASCII
// characters are one unit in UTF-32 and in UTF-16). Whatever it accepts, the full matcher
// accepts with the same end and value; whatever it refuses goes on to the full matcher.
template <class Units>
std::optional<TagMatch> match_plain_tag(const Units& text, std::size_t start) {
    constexpr std::size_t LENGTH = 10;
    if (text.size() - start < LENGTH) {
        return std::nullopt;
    }
    const auto digit = [&](std::size_t k) {
        return static_cast<std::uint32_t>(text[start + k]) - U'0';
    };
    const bool plain = digit(1) < 10 && digit(2) < 10 && text[start + 3] == U':' && digit(4) < 10 &&
                       digit(5) < 10 && text[start + 6] == U':' && digit(7) < 10 && digit(8) < 10 &&
                       text[start + 9] == U']';
    if (!plain) {
        return std::nullopt;
    }
    const auto field = [&](std::size_t k) {
        return static_cast<int>(digit(k) * 10 + digit(k + 1));
    };
    return TagMatch{start + LENGTH, time_to_cs(field(1), field(4), field(7)), start + 1};
}

// Tries a tag at `start`, which must hold "[". One pass: the run of digits after the bracket
// is either a prefix (when "|" follows it) or, when it is exactly two digits followed by ":",
// the minutes field; any other run cannot start a tag at this bracket.
template <class Reader>
std::optional<TagMatch> match_any_tag(const Reader& reader, std::size_t start) {
    std::size_t pos = start + 1;
    int run = 0;
    int run_value = 0;  // value of the first two digits of the run
    for (int digit = read_digit(reader, pos); digit >= 0; digit = read_digit(reader, pos)) {
        if (run < 2) {
            run_value = run_value * 10 + digit;
        }
        ++run;
    }
    char32_t after_run = 0;
    if (!reader.next(pos, after_run)) {
        return std::nullopt;
    }
    int mm = -1;
    std::size_t time_start = start + 1;
    if (run > 0 && after_run == U'|') {
        time_start = pos;
        mm = read_field(reader, pos);
        if (mm < 0 || !read_char(reader, pos, U':')) {
            return std::nullopt;
        }
    } else if (run == 2 && after_run == U':') {
        mm = run_value;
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
std::optional<TagMatch> match_tag(const Reader& reader, std::size_t start) {
    if (const auto plain = match_plain_tag(reader.text, start)) {
        return plain;
    }
    return match_any_tag(reader, start);
}

// Calls `visit(start, match)` for every tag of the text, scanning from the start. Tags begin
// with an ASCII bracket, which is never part of a surrogate pair, so looking at single code
// units for it skips exactly the positions where no tag can start.
template <class Reader, class Visit>
void for_each_tag(const Reader& reader, Visit&& visit) {
    const auto& text = reader.text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != U'[') {
            ++pos;
            continue;
        }
        if (const std::optional<TagMatch> match = match_tag(reader, pos)) {
            visit(pos, *match);
            pos = match->end;
        } else {
            ++pos;
        }
    }
}

}  // namespace quilmere::text::detail
