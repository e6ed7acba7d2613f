#pragma once

#include <string>
#include <string_view>

namespace quilmere::text {

// Repeat lines of the LRC form made one line per time, for players that read one time a line:
// each "[t]" of a repeat line's opening tags followed by the rest of the line, header lines
// first in their order, then every other non-blank line sorted by its first tag (a stable sort;
// an untagged line moves with the timed line before it). Blank lines are dropped; the lines are
// joined with LF. Format the result to get the expanded, formatted text.
// With `at_lines_apart`, @ lines (at_lines.h) are not sorted: those before the first lyric or
// repeat line go first with the header lines, in their order; the others follow the sorted
// lines, in their order.
std::u16string expand_repeat_lines(std::u16string_view input, bool at_lines_apart = false);
std::string expand_repeat_lines_utf8(std::string_view input, bool at_lines_apart = false);

}  // namespace quilmere::text
