#pragma once

// The two ways a lyric text writes its times, and what tells the lines of a text apart.

#include <cstdint>
#include <limits>

#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

// Which tags a text is read with. The standard form reads "[mm:ss:SS]" (with an optional
// "N|" prefix) in centiseconds; the LRC form reads "[m:ss.xxx]" line tags and "<m:ss.xxx>" word
// tags in milliseconds, and tells header, empty timed and repeat lines from lyric lines.
enum class TagForm : unsigned char { standard, lrc };

// Thousandths of a second: the unit of the LRC form, and of every measure that serves both forms.
using Milliseconds = std::int64_t;

// A threshold or a standard tag's value, exactly, in the unit that serves both forms.
constexpr Milliseconds to_milliseconds(Centiseconds centiseconds) {
    return centiseconds * 10;
}

// A threshold in centiseconds as milliseconds, held at the ends of the type where ten times it
// would leave them: beyond every pause either way, as it was.
constexpr Milliseconds threshold_milliseconds(Centiseconds threshold) {
    constexpr Centiseconds LIMIT = std::numeric_limits<Milliseconds>::max() / 10;
    return threshold > LIMIT    ? std::numeric_limits<Milliseconds>::max()
           : threshold < -LIMIT ? std::numeric_limits<Milliseconds>::min()
                                : to_milliseconds(threshold);
}

// What a non-blank line is, after its end is trimmed. In the standard form every line is a
// lyric line, but for @ lines where they are set apart (reading_rules.h).
enum class LineKind : unsigned char {
    lyric,        // words, with or without tags; counts towards the interval
    header,       // "[key:value]" and no tag, such as "[ti:Song]"; does not count
    empty_timed,  // one "[...]" tag and nothing else: a player clears the screen there
    repeat,       // starts with two or more "[...]" tags side by side: sung at each of those times
    at_line,  // "@key=value" set apart from the lyrics (at_lines.h): no page, no pause, no count
};

}  // namespace quilmere::text
