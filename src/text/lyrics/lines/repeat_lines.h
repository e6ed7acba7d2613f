#pragma once

#include <string>
#include <string_view>

namespace quilmere::text {

// Repeat lines of the LRC form made one line per time, for players that read one time a line:
// each "[t]" of a repeat line's opening tags followed by the rest of the line, header lines
// first in their order, then every other non-blank line sorted by its first tag (a stable sort;
// an untagged line moves with the timed line before it). Blank lines are dropped; the lines are
// joined with LF. Format the result to get the expanded, formatted text.
std::u16string expand_repeat_lines(std::u16string_view input);
std::string expand_repeat_lines_utf8(std::string_view input);

}  // namespace quilmere::text
