#include "text/lyrics/tags/time_tags.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <limits>
#include <string>

#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/tags/tag_matcher.h"

namespace quilmere::text {

namespace {

using boost::multiprecision::cpp_int;

// Digits are taken into the running value eighteen at a time: 10^18 fits one 64-bit limb, so
// each step costs one pass over the value instead of eighteen.
constexpr std::uint64_t FULL_STEP = 1'000'000'000'000'000'000u;

// The code points of a short text (a threshold or an interval), read with `reader`.
template <class Reader>
std::u32string code_points(const Reader& reader) {
    std::u32string text;
    std::size_t pos = 0;
    char32_t c = 0;
    while (reader.next(pos, c)) {
        text += c;
    }
    return text;
}

// One piece: white space, an optional ASCII sign, one or more digits of any script (each
// counted on its own), white space. Exact, whatever its length.
std::optional<cpp_int> parse_piece(std::u32string_view piece) {
    std::size_t begin = 0;
    std::size_t end = piece.size();
    while (begin < end && is_white_space(piece[begin])) {
        ++begin;
    }
    while (end > begin && is_white_space(piece[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (piece[begin] == U'+' || piece[begin] == U'-')) {
        negative = piece[begin] == U'-';
        ++begin;
    }
    if (begin == end) {
        return std::nullopt;
    }
    cpp_int value = 0;
    std::uint64_t step_value = 0;
    std::uint64_t step_scale = 1;
    for (std::size_t i = begin; i < end; ++i) {
        const int digit = decimal_digit_value(piece[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        step_value = step_value * 10 + static_cast<std::uint64_t>(digit);
        step_scale *= 10;
        if (step_scale == FULL_STEP || i + 1 == end) {
            value = value * step_scale + step_value;
            step_value = 0;
            step_scale = 1;
        }
    }
    return negative ? cpp_int(-value) : value;
}

// `value` within [low, high].
std::int64_t clamp(const cpp_int& value, std::int64_t low, std::int64_t high) {
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<Centiseconds> parse_threshold_code_points(std::u32string_view text) {
    const std::size_t first_colon = text.find(U':');
    if (first_colon == std::u32string_view::npos) {
        return std::nullopt;
    }
    const std::size_t second_colon = text.find(U':', first_colon + 1);
    if (second_colon == std::u32string_view::npos ||
        text.find(U':', second_colon + 1) != std::u32string_view::npos) {
        return std::nullopt;
    }
    const auto mm = parse_piece(text.substr(0, first_colon));
    const auto ss = parse_piece(text.substr(first_colon + 1, second_colon - first_colon - 1));
    const auto cc = parse_piece(text.substr(second_colon + 1));
    if (!mm || !ss || !cc) {
        return std::nullopt;
    }
    // Beyond the longest pause either way, every pause compares the same as with the exact sum.
    constexpr Centiseconds LIMIT = LONGEST_PAUSE + 1;
    return clamp(*mm * 6000 + *ss * 100 + *cc, -LIMIT, LIMIT);
}

std::optional<LineCount> parse_interval_code_points(std::u32string_view text) {
    const auto value = parse_piece(text);
    if (!value) {
        return std::nullopt;
    }
    return clamp(*value, std::numeric_limits<LineCount>::min(),
                 std::numeric_limits<LineCount>::max());
}

}  // namespace

int decimal_digit_value(char32_t c) {
    if (c - U'0' < 10) {
        return static_cast<int>(c - U'0');
    }
    // U+0660 ARABIC-INDIC DIGIT ZERO is the first decimal digit after the ASCII ones.
    if (c < 0x0660 || c > 0x10FFFF) {
        return -1;
    }
    const auto code_point = static_cast<UChar32>(c);
    if (u_charType(code_point) != U_DECIMAL_DIGIT_NUMBER) {
        return -1;
    }
    return u_charDigitValue(code_point);
}

std::vector<TagRange> find_time_tags_utf16(std::u16string_view text) {
    std::vector<TagRange> tags;
    detail::for_each_tag(detail::Utf16Reader{text},
                         [&tags](std::size_t start, const detail::TagMatch& match) {
                             tags.push_back({start, match.end});
                         });
    return tags;
}

LineTimes extract_times(std::u32string_view line) {
    LineTimes times;
    detail::for_each_tag(detail::Utf32Reader{line},
                         [&times](std::size_t, const detail::TagMatch& match) {
                             if (!times.first) {
                                 times.first = match.value;
                             }
                             times.last = match.value;
                         });
    return times;
}

std::optional<Centiseconds> parse_threshold(std::u16string_view text) {
    return parse_threshold_code_points(code_points(detail::Utf16Reader{text}));
}

std::optional<Centiseconds> parse_threshold_utf8(std::string_view text) {
    return parse_threshold_code_points(code_points(detail::Utf8Reader{text}));
}

std::string threshold_text(Centiseconds threshold) {
    const Centiseconds t = std::max<Centiseconds>(threshold, 0);
    std::string text;
    for (const Centiseconds piece : {t / 6000, t / 100 % 60, t % 100}) {
        if (!text.empty()) {
            text += ':';
        }
        if (piece < 10) {
            text += '0';
        }
        text += std::to_string(piece);
    }
    return text;
}

std::optional<LineCount> parse_interval(std::u16string_view text) {
    return parse_interval_code_points(code_points(detail::Utf16Reader{text}));
}

std::optional<LineCount> parse_interval_utf8(std::string_view text) {
    return parse_interval_code_points(code_points(detail::Utf8Reader{text}));
}

}  // namespace quilmere::text
