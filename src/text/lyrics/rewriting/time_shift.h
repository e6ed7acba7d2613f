#pragma once

// Moving every time of a text, or of some of its lines, by the same amount: for audio with
// another lead-in, or to bake a player's "[offset:]" into the tags. Every tag of the lines it
// touches is written again in its form's plain shape, with ASCII digits, even for a shift of 0:
// "[mm:ss:SS]" in the standard form, its "N|" prefix kept as it was; in the LRC form its own
// bracket and separator, at least two minute digits and as many fraction digits as it had,
// unless the new time needs more (then the fewest that hold it). Seconds stay below 60. Nothing
// else in the text changes. A ruby line (ruby_lines.h) moves only the tags of its two range
// fields, the times of the song: the tags of its reading count from its base's own start.

#include <optional>
#include <string_view>

#include "text/lyrics/rewriting/tag_rewrite.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// A signed number of seconds such as "-0.35", "+12" or "1.5", white space around it allowed:
// digits of any script, at most two decimals in the standard form and three in the LRC form.
// Read exactly, in milliseconds; beyond a shift that every tag refuses, it is held there.
std::optional<Milliseconds> parse_shift(std::u16string_view text, TagForm form);
std::optional<Milliseconds> parse_shift(std::string_view text, TagForm form);

// Moves every tag of the lines that `touched` reaches (every line when none) by `shift`, which
// in the standard form is a whole number of centiseconds (as parse_shift gives it). A span
// reaches the lines from the one that holds its start to the one that holds its end; a span
// that is not empty and ends at the start of a line does not reach that line. Refused, line by
// line, where a tag would go below zero or past the latest time the form writes.
TagRewrite<char16_t> shift_times(std::u16string_view text, Milliseconds shift, TagForm form,
                                 std::optional<UnitSpan> touched = std::nullopt);
TagRewrite<char> shift_times(std::string_view text, Milliseconds shift, TagForm form,
                             std::optional<UnitSpan> touched = std::nullopt);

// An LRC header line "[offset:+200]": how many milliseconds earlier a player shows the lyrics.
struct OffsetHeader {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first code unit in the text
    std::size_t end = 0;    // offset of its line break, or the end of the text
    // A signed whole number with white space around it allowed; none when the value is not one.
    std::optional<Milliseconds> offset;
};

// The first "[offset:]" header line of an LRC text (the key in any letter case), if any.
std::optional<OffsetHeader> find_offset_header(std::u16string_view text);
std::optional<OffsetHeader> find_offset_header(std::string_view text);

// Moves every tag of an LRC text by the negated offset of its "[offset:]" header and removes
// that line, so that a player shows the lyrics when it did with the header. Nothing when the
// text has no such header; refused as shift_times refuses, and for a value that is no number or
// a second "[offset:]" header (each of them named).
std::optional<TagRewrite<char16_t>> apply_offset_header(std::u16string_view text);
std::optional<TagRewrite<char>> apply_offset_header(std::string_view text);

}  // namespace quilmere::text
