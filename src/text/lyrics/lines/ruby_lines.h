#pragma once

// Ruby lines, "@Ruby1=島,しま,,[00:02:00]": the reading of a base text, and the span of the song
// in which it applies. The value is cut at every comma into the base, the reading (whose tags
// count from the base's own start) and two range fields, the first time it applies from and
// the time it applies until, each a time tag of the text's form or empty.

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// A piece of a ruby line's value, as offsets of code units into the line.
struct RubyField {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const RubyField&, const RubyField&) = default;
};

// A ruby line cut at its commas. Pieces after the fourth, if any, are left out.
struct RubyLine {
    RubyField base;
    RubyField reading;               // empty where the value holds no comma
    std::optional<RubyField> from;   // the third piece, where the value has one
    std::optional<RubyField> until;  // the fourth
    friend bool operator==(const RubyLine&, const RubyLine&) = default;
};

// The line that starts `line` (it ends at its first line break, if any, and its end is trimmed)
// as a ruby line; none where it is no ruby line (see is_ruby_line).
std::optional<RubyLine> read_ruby_line(std::u16string_view line);
std::optional<RubyLine> read_ruby_line(std::string_view line);

// What a range field says: open (empty, or white space only), a time (one tag of `form` and
// nothing but white space around it), or nothing usable (anything else).
struct RangeField {
    enum class Kind { open, time, malformed };
    Kind kind = Kind::open;
    Milliseconds time = 0;      // for a time
    std::size_t tag_start = 0;  // the tag's offsets in the field, for a time
    std::size_t tag_end = 0;
    friend bool operator==(const RangeField&, const RangeField&) = default;
};
RangeField read_range_field(std::u16string_view field, TagForm form);
RangeField read_range_field(std::string_view field, TagForm form);

// Whether a ruby applies to a base whose segment starts at `start`: from the range's first
// time, inclusive, until its second, exclusive; an open field does not bound it.
bool ruby_applies_at(const RangeField& from, const RangeField& until, Milliseconds start);

}  // namespace quilmere::text
