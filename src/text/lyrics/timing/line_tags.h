#pragma once

// Internal to the text core. The tags of one timed line, read in full (a karaoke screen needs
// every one of them), and the segments between them.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/tags/lrc_tag_matcher.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/tag_matcher.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text::detail {

struct TagAt {
    std::size_t start = 0;
    std::size_t end = 0;
    Milliseconds value = 0;
};

// What a line's tags tell of its times.
struct LineTags {
    std::optional<Milliseconds> first;  // none when the line holds no tag
    Milliseconds last = 0;
    Milliseconds earliest = 0;  // the least of them, which an offset may take below 0
    bool out_of_order = false;
    bool ends_by_tag = false;  // text stands before its last tag and none after it
};

// Every tag of the line, in order, into `tags` (cleared first); offsets in the line.
template <class Text>
void collect_tags(Text line, TagForm form, std::vector<TagAt>& tags) {
    tags.clear();
    const auto reader = reader_for(line);
    if (form == TagForm::standard) {
        for_each_tag(reader, [&tags](std::size_t start, const TagMatch& match) {
            tags.push_back({start, match.end, to_milliseconds(match.value)});
        });
    } else {
        for_each_lrc_tag(reader, [&tags](std::size_t start, const LrcTagMatch& match) {
            tags.push_back({start, match.end, match.value});
        });
    }
}

// Where the text of line[from, to) lies, trimmed; none when it has no text.
template <class Text>
std::optional<std::pair<std::size_t, std::size_t>> text_span(Text line, std::size_t from,
                                                             std::size_t to) {
    const auto reader = reader_for(line.substr(0, to));
    std::optional<std::pair<std::size_t, std::size_t>> span;
    std::size_t pos = from;
    char32_t c = 0;
    for (std::size_t at = pos; reader.next(pos, c); at = pos) {
        if (!is_white_space(c) && c != BYTE_ORDER_MARK) {
            span = span ? std::pair(span->first, pos) : std::pair(at, pos);
        }
    }
    return span;
}

// Reads the line that starts at `offset` in the text, appending its segments (offsets in the
// text) to `segments`. `tags` is room to work in, kept between lines.
template <class Text>
LineTags read_line_tags(Text line, std::size_t offset, TagForm form, std::vector<TagAt>& tags,
                        std::vector<TimedSegment>& segments) {
    LineTags result;
    collect_tags(line, form, tags);
    if (tags.empty()) {
        return result;
    }
    result.first = tags.front().value;
    result.earliest = tags.front().value;
    bool text_before = false;
    const auto piece = [&](std::size_t from, std::size_t to, Milliseconds time) {
        const auto span = text_span(line, from, to);
        if (span) {
            segments.push_back({offset + span->first, offset + span->second, time});
        }
        return span.has_value();
    };
    std::size_t previous_end = 0;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        // Text before the first tag is sung at the line's start, the first tag.
        const Milliseconds time = tags[k == 0 ? 0 : k - 1].value;
        text_before = piece(previous_end, tags[k].start, time) || text_before;
        if (k > 0 && tags[k].value < tags[k - 1].value) {
            result.out_of_order = true;
        }
        result.earliest = std::min(result.earliest, tags[k].value);
        previous_end = tags[k].end;
    }
    result.last = tags.back().value;
    const bool text_after = piece(previous_end, line.size(), result.last);
    result.ends_by_tag = text_before && !text_after;
    return result;
}

}  // namespace quilmere::text::detail
