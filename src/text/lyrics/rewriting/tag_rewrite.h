#pragma once

// What moving or converting the tags of a text gives: the new text, or the lines that refuse it.
// The text changes whole or not at all.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// Why a line keeps a rewrite from happening.
enum class Refusal : unsigned char {
    below_zero,           // a tag would go below 00:00
    too_late,             // a time the form cannot write: 100 minutes or more in the standard
                          // form, a million minutes or more in the LRC form
    repeat_line,          // the standard form has no repeat lines: expand them first
    offset_not_a_number,  // an "[offset:]" header whose value is no whole number of ms
    several_offsets,      // one of two or more "[offset:]" headers: which one holds is unclear
};

// A line that refuses, and why. A line refuses once for each reason it has.
struct RefusedLine {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first code unit in the text
    std::size_t end = 0;    // offset of its line break, or the end of the text
    Refusal reason = Refusal::below_zero;
    friend bool operator==(const RefusedLine&, const RefusedLine&) = default;
};

// The outcome of a rewrite, in UTF-16 (char16_t) or UTF-8 (char) like the text it was given.
template <class Char>
struct TagRewrite {
    std::basic_string<Char> text;      // the rewritten text; empty when refused
    std::vector<RefusedLine> refused;  // in the order of the lines; empty when done
    std::size_t dropped_prefixes = 0;  // to LRC: tags whose "N|" prefix LRC has no place for
    std::size_t lost_digits = 0;       // to the standard form: tags cut from ms to cs
    // To the standard form: the offset of the "[offset:]" header dropped with the other header
    // lines, which the times do not have; shifting them by its negation first applies it.
    std::optional<Milliseconds> dropped_offset;
    bool done() const { return refused.empty(); }
};

// A part of a text, in code units (UTF-16) or bytes (UTF-8), such as a selection.
struct UnitSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

}  // namespace quilmere::text
