#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilmere::text {

// A time tag: "[", an optional prefix of digits and "|", then mm:ss:cc of two digits each, "]".
// \d is any Unicode decimal digit (general category Nd).
inline constexpr std::string_view TIME_PATTERN = R"(\[(?:\d+\|)?\d{2}:\d{2}:\d{2}\])";
inline constexpr std::string_view TIME_CAPTURE = R"(\[(?:\d+\|)?(\d{2}):(\d{2}):(\d{2})\])";

// Hundredths of a second.
using Centiseconds = std::int64_t;

// The interval: a blank line after every this many lines.
using LineCount = std::int64_t;

// Start and end offset of one tag in the text that was searched.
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

// A tag's value lies between 0 and [99:99:99], so the pause between two tags lies within
// plus or minus this.
inline constexpr Centiseconds LONGEST_PAUSE = time_to_cs(99, 99, 99);

// Every tag of the UTF-16 text, scanning from the start; tags never overlap. Offsets count code
// units, as the editors do. Lone surrogates are ordinary characters.
std::vector<TagRange> find_time_tags_utf16(std::u16string_view text);

// Values of the first and the last tag of a line; both empty when it holds none.
struct LineTimes {
    std::optional<Centiseconds> first;
    std::optional<Centiseconds> last;
    friend bool operator==(const LineTimes&, const LineTimes&) = default;
};
LineTimes extract_times(std::u32string_view line);

// "mm:ss:SS" with signed pieces of any length and white space around them, or nothing. The sum
// is exact however long the pieces; only then is it clamped to one more than LONGEST_PAUSE
// either way, which compares with every pause as the exact value does.
std::optional<Centiseconds> parse_threshold(std::u16string_view text);

// The same for UTF-8 text that has been checked to be well-formed.
std::optional<Centiseconds> parse_threshold_utf8(std::string_view text);

// The threshold entry's form of a time of zero or more, "mm:ss:SS", each piece of at least two
// digits, which parse_threshold reads back to the same value. A negative time, which the
// window never shows, gives "00:00:00".
std::string threshold_text(Centiseconds threshold);

// One signed decimal integer of any length with white space around it, read like a threshold
// piece, or nothing. Clamped to the range of LineCount, which no count of lines leaves.
std::optional<LineCount> parse_interval(std::u16string_view text);
std::optional<LineCount> parse_interval_utf8(std::string_view text);

}  // namespace quilmere::text
