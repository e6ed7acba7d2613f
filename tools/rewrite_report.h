#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/rewriting/tag_rewrite.h"

namespace quilmere::format_tool {

// What --shift or --convert did to a text, or why it did not, as lines for standard error.

// Enough to tell every refused line in a song, not a flood for a long file gone wrong.
inline constexpr std::size_t MOST_LINES_NAMED = 20;

// A line as a message quotes it: without white space at its ends, cut at a character boundary
// when it is long.
std::string quoted_line(std::string_view line);

// One message for each refused line of `text` (up to a number, then how many more), naming the
// line by its number and its words. `what` says what was refused, such as "--shift -0.5";
// `line_name` what the numbers count, such as "line" or "output line".
std::vector<std::string> refusal_messages(std::string_view text,
                                          const text::TagRewrite<char>& outcome,
                                          std::string_view what, std::string_view line_name,
                                          text::TagForm form);

// What a conversion had to leave out: the prefixes dropped, the digits lost. Nothing when none.
std::vector<std::string> conversion_notes(const text::TagRewrite<char>& outcome);

}  // namespace quilmere::format_tool
