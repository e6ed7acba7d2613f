#pragma once

// Runs a rewrite of the tags (a shift or a conversion) on the UTF-16 and the UTF-8 form of a
// text, checks that both give the same outcome and that every refused line is named where it
// stands, and gives that outcome in code points, for the tables written in code points.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding/file_codec.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/rewriting/tag_rewrite.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace quilmere::text {

inline void PrintTo(Refusal reason, std::ostream* out) {
    static constexpr const char* NAMES[] = {"below_zero", "too_late", "repeat_line",
                                            "offset_not_a_number", "several_offsets"};
    *out << NAMES[static_cast<int>(reason)];
}

namespace checks {

// A refused line as the tables give it.
struct Refused {
    std::size_t line = 0;
    Refusal reason = Refusal::below_zero;
    friend bool operator==(const Refused&, const Refused&) = default;
};

inline void PrintTo(const Refused& refused, std::ostream* out) {
    *out << "line " << refused.line << ' ';
    text::PrintTo(refused.reason, out);
}

struct Rewritten {
    std::u32string text;
    std::vector<Refused> refused;
    std::size_t dropped_prefixes = 0;
    std::size_t lost_digits = 0;
    std::optional<Milliseconds> dropped_offset;
};

// The refused lines of one outcome, each checked to span its line of `input` exactly.
template <class Char, class Decode>
std::vector<Refused> refused_lines(std::u32string_view input, std::basic_string_view<Char> units,
                                   const TagRewrite<Char>& outcome, Decode decode) {
    const std::vector<std::u32string_view> lines = split_lines(input);
    std::vector<Refused> refused;
    for (const RefusedLine& line : outcome.refused) {
        refused.push_back({line.line, line.reason});
        if (line.line >= lines.size() || line.end < line.start || line.end > units.size()) {
            ADD_FAILURE() << "no such line: " << line.line;
            continue;
        }
        EXPECT_EQ(describe(decode(units.substr(line.start, line.end - line.start))),
                  describe(lines[line.line]));
    }
    if (!outcome.done()) {
        EXPECT_TRUE(outcome.text.empty()) << "a refused rewrite gives no text";
    }
    return refused;
}

template <class Rewrite16, class Rewrite8>
Rewritten rewrite_both(std::u32string_view input, Rewrite16&& rewrite16, Rewrite8&& rewrite8) {
    const std::u16string units = to_utf16(input).first;
    const std::string bytes = encode_text(input, "\n");
    const TagRewrite<char16_t> outcome16 = rewrite16(std::u16string_view(units));
    const TagRewrite<char> outcome8 = rewrite8(std::string_view(bytes));
    const auto decode16 = [](std::u16string_view part) { return from_utf16(part).first; };
    const auto decode8 = [](std::string_view part) { return model_decode(part); };

    Rewritten result{from_utf16(outcome16.text).first,
                     refused_lines(input, std::u16string_view(units), outcome16, decode16),
                     outcome16.dropped_prefixes, outcome16.lost_digits, outcome16.dropped_offset};
    EXPECT_EQ(describe(model_decode(outcome8.text)), describe(result.text)) << "UTF-8";
    EXPECT_EQ(refused_lines(input, std::string_view(bytes), outcome8, decode8), result.refused)
        << "UTF-8";
    EXPECT_EQ(outcome8.dropped_prefixes, result.dropped_prefixes) << "UTF-8";
    EXPECT_EQ(outcome8.lost_digits, result.lost_digits) << "UTF-8";
    EXPECT_EQ(outcome8.dropped_offset, result.dropped_offset) << "UTF-8";
    return result;
}

}  // namespace checks
}  // namespace quilmere::text
