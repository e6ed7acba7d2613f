#include "text/time_tags.h"

#include <unicode/uchar.h>

#include "text/line_rules.h"
#include "text/tag_matcher.h"

namespace quilmere::text {

namespace {

// A threshold piece with more significant digits than this is clamped to 10^30. Below it every
// sum mm * 6000 + ss * 100 + cc stays far inside 128 bits, so pieces that cancel out still do.
constexpr int PIECE_DIGITS = 30;

constexpr WideInt power_of_ten(int exponent) {
    WideInt value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

constexpr WideInt PIECE_LIMIT = power_of_ten(PIECE_DIGITS);

// One piece: white space, an optional ASCII sign, one or more digits of any script (each
// counted on its own), white space.
std::optional<WideInt> parse_piece(std::u32string_view piece) {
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
    WideInt value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const int digit = decimal_digit_value(piece[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Once at the limit the piece stays there; value * 10 + 9 never leaves 128 bits.
        value = value * 10 + digit;
        if (value > PIECE_LIMIT) {
            value = PIECE_LIMIT;
        }
    }
    return negative ? -value : value;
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

std::vector<TagRange> find_time_tags(std::u32string_view text) {
    std::vector<TagRange> tags;
    detail::for_each_tag(detail::Utf32Reader{text},
                         [&tags](std::size_t start, const detail::TagMatch& match) {
                             tags.push_back({start, match.end});
                         });
    return tags;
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

std::optional<WideInt> parse_threshold(std::u32string_view text) {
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
    return *mm * 6000 + *ss * 100 + *cc;
}

std::optional<WideInt> parse_interval(std::u32string_view text) {
    return parse_piece(text);
}

}  // namespace quilmere::text
