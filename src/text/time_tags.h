#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/wide_int.h"

namespace quilmere::text {

// A time tag: "[", an optional prefix of digits and "|", then mm:ss:cc of two digits each, "]".
// \d is any Unicode decimal digit (general category Nd).
inline constexpr std::string_view TIME_PATTERN = R"(\[(?:\d+\|)?\d{2}:\d{2}:\d{2}\])";
inline constexpr std::string_view TIME_CAPTURE = R"(\[(?:\d+\|)?(\d{2}):(\d{2}):(\d{2})\])";

// Hundredths of a second.
using Centiseconds = std::int64_t;

// Start and end offset of one tag, counted in the units of the text that was searched
// (code points for UTF-32, UTF-16 code units for UTF-16).
struct TagRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const TagRange&, const TagRange&) = default;
};

// Value of a Unicode decimal digit, or -1 for any other code point.
int decimal_digit_value(char32_t c);

// mm * 6000 + ss * 100 + cc, without a range check.
constexpr Centiseconds time_to_cs(int mm, int ss, int cc) {
    return Centiseconds{mm} * 6000 + Centiseconds{ss} * 100 + cc;
}

// Every tag of the text, scanning from the start; tags never overlap.
std::vector<TagRange> find_time_tags(std::u32string_view text);

// The same tags in UTF-16 text, with offsets in UTF-16 code units, so that a character
// outside the BMP before a tag does not shift its range. Lone surrogates are ordinary
// characters.
std::vector<TagRange> find_time_tags_utf16(std::u16string_view text);

// Values of the first and the last tag of a line; both empty when it holds none.
struct LineTimes {
    std::optional<Centiseconds> first;
    std::optional<Centiseconds> last;
    friend bool operator==(const LineTimes&, const LineTimes&) = default;
};
LineTimes extract_times(std::u32string_view line);

// "mm:ss:SS" with signed pieces of any length and white space around them, or nothing.
// Pieces beyond 30 digits are clamped, so the arithmetic never overflows.
std::optional<WideInt> parse_threshold(std::u32string_view text);

// One signed decimal integer with white space around it, as one threshold piece; used for the
// interval. Clamped like a threshold piece.
std::optional<WideInt> parse_interval(std::u32string_view text);

}  // namespace quilmere::text
