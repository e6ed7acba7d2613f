#pragma once

// Internal to the text core. The text of a timed line as the subtitle formats write it: without
// its tags and U+FEFF, escaped as the format needs, its end trimmed (a line's written text ends
// where its last segment ends, since segments are trimmed to text).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/line_tags.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text::detail {

enum class Escape : unsigned char {
    none,  // SRT
    vtt,   // "&", "<" and ">" as character references
    ass,   // "{" and "}" after a backslash, a backslash followed by U+2060 WORD JOINER
};

// The tags of `line` into `tags` (cleared first), with offsets in `text` and times as the model
// reads them: `offset` is TimingRead::offset, which moved every time by its negation.
void read_timed_tags(std::string_view text, const TimedLine& line, TagForm form,
                     Milliseconds offset, std::vector<TagAt>& tags);

// Appends text[from, to), leaving out the parts that lie in `tags` (in order, offsets in `text`)
// and every U+FEFF, escaped. `from` and `to` lie at code point boundaries outside any tag.
void append_written(std::string& out, std::string_view text, std::size_t from, std::size_t to,
                    std::span<const TagAt> tags, Escape escape);

}  // namespace quilmere::text::detail
