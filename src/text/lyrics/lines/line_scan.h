#pragma once

// The formatter's reading of one line: where it ends, what is kept of it and its first and last
// tags. Shared by the formatter and the pause measures, so that both read every line alike.

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/tags/tag_matcher.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text::detail {

// What the formatter needs to know of one line.
template <class Text>
struct LineFacts {
    Text kept;  // the line without trailing white space; empty when blank
    std::optional<Centiseconds> first;
    std::optional<Centiseconds> last;
};

inline Utf16Reader reader_for(std::u16string_view text) {
    return Utf16Reader{text};
}

inline Utf8Reader reader_for(std::string_view text) {
    return Utf8Reader{text};
}

// Reads the line that starts at `pos` and moves `pos` past the break that ends it. Only the
// ends of a line are looked at closely: its end is found by a search for the break, its
// trailing white space from there backwards, and its first and last tags by trying each "["
// from either end. That finds the tags a scan from the start finds, because a tag holds no "["
// of its own: every "[" at which a tag matches starts one of the line's tags. The middle of a
// line, the lyrics themselves, is passed over.
template <class Text>
LineFacts<Text> scan_line(Text text, std::size_t& pos) {
    const auto reader = reader_for(text);
    const std::size_t start = pos;
    const std::size_t end = find_line_break(text, start);
    const std::size_t content_end = trim_end(text, start, end);
    LineFacts<Text> facts;
    facts.kept = text.substr(start, content_end - start);
    // A tag ends in "]", which is no white space, so every tag lies before content_end.
    for (std::size_t i = start; i < content_end; ++i) {
        if (text[i] == '[') {
            if (const auto match = match_tag(reader, i)) {
                facts.first = match->value;
                break;
            }
        }
    }
    if (facts.first) {
        for (std::size_t i = content_end; i-- > start;) {
            if (text[i] == '[') {
                if (const auto match = match_tag(reader, i)) {
                    facts.last = match->value;
                    break;
                }
            }
        }
    }
    pos = end < text.size() ? end + line_break_length(text, end) : end;
    return facts;
}

}  // namespace quilmere::text::detail
