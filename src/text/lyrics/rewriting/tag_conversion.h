#pragma once

// Taking lyrics from one tag form to the other, such as finished pages to a player that reads
// LRC. Tags are written from their values in plain shape: ASCII digits, seconds below 60, at
// least two minute digits. Blank lines and everything but the tags stay as they are.

#include <string_view>

#include "text/lyrics/rewriting/tag_rewrite.h"

namespace quilmere::text {

// A text of the standard form in LRC: in each line the first tag becomes "[mm:ss.xx]" and every
// later one the word tag "<mm:ss.xx>", but in a ruby line (ruby_lines.h), whose tags are no word
// tags, every one becomes "[mm:ss.xx]". LRC has no place for the "N|" prefix: those dropped are
// counted. Never refused.
TagRewrite<char16_t> convert_to_lrc(std::u16string_view text);
TagRewrite<char> convert_to_lrc(std::string_view text);

// A text of the LRC form in the standard form: header lines are dropped, with the blank line
// that follows a block of them at the start of the text, and every tag, word tags and a ruby
// line's alike, becomes "[mm:ss:SS]", its milliseconds cut to centiseconds (the tags that lose a
// digit are counted; the offset of an "[offset:]" header that goes is given). Refused for a repeat
// line (the standard form has none: expand them first) and for a time of 100 minutes or more.
TagRewrite<char16_t> convert_to_standard(std::u16string_view text);
TagRewrite<char> convert_to_standard(std::string_view text);

}  // namespace quilmere::text
