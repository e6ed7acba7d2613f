#pragma once

// One line, and the tags of a text, as either tag form reads them: what the formatter, the pause
// measures and the editors' decorations all go by.

#include <optional>
#include <string_view>
#include <vector>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

// A non-blank line as a form reads it, its end trimmed. Times are in milliseconds in both forms.
struct LineReading {
    LineKind kind = LineKind::lyric;    // lyric in the standard form, or at_line (without tags)
    std::optional<Milliseconds> first;  // its first tag
    // The end the line gives itself: in the standard form its last tag; in the LRC form its last
    // tag when some text stands before it. None when the line alone does not tell it: in the LRC
    // form the empty timed line right after a lyric line may still give it (see line_pauses).
    std::optional<Milliseconds> end;
    friend bool operator==(const LineReading&, const LineReading&) = default;
};

// The line that starts `line` (it ends at its first line break, if any), read as `rules` say: a
// form alone reads @ lines as lyric lines. A blank line reads as a lyric line without tags.
LineReading read_line(std::u16string_view line, ReadingRules rules);
LineReading read_line(std::string_view line, ReadingRules rules);

// Every tag of the UTF-16 text, scanning from the start, for the editors to colour: in the LRC
// form both "[...]" and "<...>" tags. Offsets count code units; tags never overlap.
std::vector<TagRange> find_tags_utf16(std::u16string_view text, TagForm form);

}  // namespace quilmere::text
