#pragma once

// Internal to the text core. The one matcher of the LRC form's tags, shared by the tag search and
// the line scan: "[" or "<", minutes of one to six digits, ":", seconds of two digits, optionally
// "." or ":" and a fraction of one to three digits, then "]" or ">" to match. Digits are any
// decimal digits, as in the standard form.

#include <cstddef>
#include <optional>

#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/tag_scan.h"

namespace quilmere::text::detail {

struct LrcTagMatch {
    std::size_t end = 0;  // just past the closing "]" or ">"
    Milliseconds value = 0;
    // The tag's own shape, which a rewritten tag keeps: the "." or ":" before the fraction (0
    // when there is no fraction) and the number of fraction digits.
    char32_t separator = 0;
    int fraction_digits = 0;
};

// Whether a code unit may start a tag of the LRC form. Both are ASCII, never part of a longer
// UTF-8 sequence or of a surrogate pair.
template <class Unit>
constexpr bool opens_lrc_tag(Unit unit) {
    return unit == Unit('[') || unit == Unit('<');
}

// The usual shape, "[mm:ss.xx]" or "<mm:ss.xx>" in ASCII digits, read straight from the code
// units. Whatever it accepts the full matcher accepts alike; whatever it refuses goes on to it.
template <class Units>
std::optional<LrcTagMatch> match_plain_lrc_tag(const Units& text, std::size_t start) {
    const char32_t close = text[start] == '[' ? U']' : U'>';
    if (!has_plain_time(text, start, U'.') || static_cast<char32_t>(text[start + 9]) != close) {
        return std::nullopt;
    }
    const auto field = [&](std::size_t k) { return Milliseconds{plain_field(text, start, k)}; };
    return LrcTagMatch{start + PLAIN_TAG_LENGTH, field(1) * 60000 + field(4) * 1000 + field(7) * 10,
                       U'.', 2};
}

// The full matcher, for every shape that the usual one refuses. Kept out of line: it is rare.
template <class Reader>
[[gnu::noinline]] std::optional<LrcTagMatch> match_any_lrc_tag(const Reader& reader,
                                                               std::size_t start) {
    const char32_t close = reader.text[start] == '[' ? U']' : U'>';
    std::size_t pos = start + 1;
    constexpr int MOST_MINUTE_DIGITS = 6;
    const DigitRun minutes = read_digit_run(reader, pos, MOST_MINUTE_DIGITS);
    if (minutes.digits == 0 || minutes.digits > MOST_MINUTE_DIGITS ||
        !read_char(reader, pos, U':')) {
        return std::nullopt;
    }
    const int seconds = read_field(reader, pos);
    char32_t after = 0;
    if (seconds < 0 || !reader.next(pos, after)) {
        return std::nullopt;
    }
    Milliseconds fraction = 0;
    char32_t separator = 0;
    int fraction_digits = 0;
    if (after == U'.' || after == U':') {
        separator = after;
        constexpr int MOST_FRACTION_DIGITS = 3;
        const DigitRun run = read_digit_run(reader, pos, MOST_FRACTION_DIGITS);
        if (run.digits == 0 || run.digits > MOST_FRACTION_DIGITS || !reader.next(pos, after)) {
            return std::nullopt;
        }
        // ".5" is 500, ".25" is 250, ".125" is 125.
        fraction_digits = run.digits;
        fraction = run.value * (fraction_digits == 1 ? 100 : fraction_digits == 2 ? 10 : 1);
    }
    if (after != close) {
        return std::nullopt;
    }
    return LrcTagMatch{pos, minutes.value * 60000 + Milliseconds{seconds} * 1000 + fraction,
                       separator, fraction_digits};
}

// Tries a tag at `start`, which must hold "[" or "<".
template <class Reader>
std::optional<LrcTagMatch> match_lrc_tag(const Reader& reader, std::size_t start) {
    if (const auto plain = match_plain_lrc_tag(reader.text, start)) {
        return plain;
    }
    return match_any_lrc_tag(reader, start);
}

// Calls `visit(start, match)` for every tag of the LRC form in the text, from the start. A tag
// holds no "[" or "<" of its own, so every position where one matches starts one of the tags
// this scan finds, and tags never overlap.
template <class Reader, class Visit>
void for_each_lrc_tag(const Reader& reader, Visit&& visit) {
    for_each_match(
        reader, [](auto unit) { return opens_lrc_tag(unit); },
        [](const Reader& r, std::size_t start) { return match_lrc_tag(r, start); }, visit);
}

}  // namespace quilmere::text::detail
