#pragma once

// Lines of the form "@key=value", which some lyric files carry beside their timed lines (ruby
// readings, titles): they are no lyrics, whatever tags they hold.

#include <string_view>

namespace quilmere::text {

// Whether the line that starts `line` (it ends at its first line break, if any) is an @ line:
// its first code point that is neither white space nor U+FEFF is "@", directly followed by one
// or more ASCII letters or digits, then "=".
bool is_at_line(std::u16string_view line);
bool is_at_line(std::string_view line);

// Whether it is a ruby line: an @ line whose key is "Ruby" in any letter case followed by one or
// more ASCII digits, such as "@Ruby1=".
bool is_ruby_line(std::u16string_view line);
bool is_ruby_line(std::string_view line);

}  // namespace quilmere::text
