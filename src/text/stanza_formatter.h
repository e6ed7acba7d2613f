#pragma once

#include <string>
#include <string_view>

#include "text/wide_int.h"

namespace quilmere::text {

// Drops blank lines, trims line ends and puts one empty line after every `line_count`-th line
// and wherever the pause to the next line's first tag reaches `threshold` centiseconds.
std::u32string format_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count);

// The non-blank lines, unchanged, joined with LF.
std::u32string drop_blank_lines(std::u32string_view input);

}  // namespace quilmere::text
