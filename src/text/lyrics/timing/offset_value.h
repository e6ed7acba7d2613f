#pragma once

// Internal to the text core. An LRC header line read as "[offset:N]", the way the timing model
// reads it: N an optional sign and ASCII digits, white space around it allowed.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text::detail {

struct OffsetValue {
    bool is_offset = false;             // the key is "offset", in any letter case
    std::optional<Milliseconds> value;  // none when the value is no number
};

// Far beyond every time of the LRC form (under 6 * 10^13 ms) and far from overflow: longer
// values are held here, and move every time alike, below 0 or far beyond the rest.
inline constexpr Milliseconds MOST_OFFSET = 1'000'000'000'000'000;

// Reads `kept`, a header line without its trailing white space (so it ends in "]").
template <class Text>
OffsetValue read_offset_header(Text kept) {
    const auto reader = reader_for(kept);
    std::size_t pos = 0;
    std::size_t next = 0;
    while (pos < kept.size() && is_space_or_mark(reader, pos, next)) {
        pos = next;
    }
    constexpr std::string_view KEY = "[offset:";
    if (kept.size() - pos < KEY.size() + 1) {
        return {};
    }
    for (std::size_t k = 0; k < KEY.size(); ++k) {
        const auto unit = static_cast<char32_t>(kept[pos + k]);
        const char32_t lower = unit >= U'A' && unit <= U'Z' ? unit - U'A' + U'a' : unit;
        if (lower != static_cast<char32_t>(KEY[k])) {
            return {};
        }
    }
    OffsetValue result{true, std::nullopt};
    const Text value = kept.substr(pos + KEY.size(), kept.size() - 1 - pos - KEY.size());
    const auto value_reader = reader_for(value);
    std::size_t i = 0;
    char32_t c = 0;
    const auto skip_white_space = [&] {
        for (std::size_t at = i; value_reader.next(at, c) && is_white_space(c); i = at) {
        }
    };
    skip_white_space();
    const bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        ++i;
    }
    Milliseconds number = 0;
    const std::size_t digits_start = i;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = std::min(number * 10 + (value[i] - '0'), MOST_OFFSET);
    }
    if (i == digits_start) {
        return result;
    }
    skip_white_space();
    if (i == value.size()) {
        result.value = negative ? -number : number;
    }
    return result;
}

}  // namespace quilmere::text::detail
