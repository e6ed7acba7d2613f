#pragma once

// Internal to the text core. The ruby lines of a text, read for the screen, and the places in
// the timed lines where their readings go.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/ruby_lines.h"
#include "text/lyrics/screen/screen_model.h"
#include "text/lyrics/timing/line_tags.h"

namespace quilmere::text::detail {

// A piece of a reading with its times counted from the base's start.
struct ReadingPiece {
    std::size_t start = 0;  // offsets in the text
    std::size_t end = 0;
    Milliseconds after = 0;             // the tag before it, 0 before the first
    std::optional<Milliseconds> until;  // the tag after it; none for text after the last
};

template <class Text>
struct RubyEntry {
    Text base;
    RangeField from;
    RangeField until;
    std::vector<ReadingPiece> pieces;
    bool own_tags = false;
};

// The reading's text between its own tags; pieces without text are left out.
template <class Text>
void cut_reading(Text text, RubyField reading, TagForm form, RubyEntry<Text>& entry,
                 std::vector<TagAt>& tags) {
    const Text field = text.substr(reading.start, reading.end - reading.start);
    collect_tags(field, form, tags);
    entry.own_tags = !tags.empty();
    std::size_t previous_end = 0;
    const auto piece = [&](std::size_t from, std::size_t to, Milliseconds after,
                           std::optional<Milliseconds> until) {
        if (from < to) {
            entry.pieces.push_back({reading.start + from, reading.start + to, after, until});
        }
    };
    for (std::size_t k = 0; k < tags.size(); ++k) {
        piece(previous_end, tags[k].start, k == 0 ? 0 : tags[k - 1].value, tags[k].value);
        previous_end = tags[k].end;
    }
    piece(previous_end, field.size(), tags.empty() ? 0 : tags.back().value, std::nullopt);
}

// Every ruby line of the text with a base and a reading, in the order of the text. The range
// fields' times are moved by the offset that moved the text's times.
template <class Text>
std::vector<RubyEntry<Text>> read_ruby_entries(Text text, TagForm form, Milliseconds offset) {
    std::vector<RubyEntry<Text>> entries;
    std::vector<TagAt> tags;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const std::size_t end = find_line_break(text, start);
        pos = end < text.size() ? end + line_break_length(text, end) : end;
        const Text line = text.substr(start, end - start);
        const std::optional<RubyLine> ruby = read_ruby_line(line);
        if (!ruby || ruby->base.start == ruby->base.end) {
            continue;
        }
        RubyEntry<Text> entry;
        entry.base = line.substr(ruby->base.start, ruby->base.end - ruby->base.start);
        const auto range = [&](const std::optional<RubyField>& field) {
            RangeField read;
            if (field) {
                read = read_range_field(line.substr(field->start, field->end - field->start), form);
                read.time -= offset;
            }
            return read;
        };
        entry.from = range(ruby->from);
        entry.until = range(ruby->until);
        cut_reading(text, {start + ruby->reading.start, start + ruby->reading.end}, form, entry,
                    tags);
        if (!entry.pieces.empty()) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// The text of a timed line without its tags, with the offset in the text of each code unit.
template <class Text>
struct VisibleLine {
    std::basic_string<typename Text::value_type> units;
    std::vector<std::size_t> offsets;

    void read(Text text, const TimedLine& line, const std::vector<TagAt>& tags) {
        units.clear();
        offsets.clear();
        std::size_t pos = 0;
        const Text content = text.substr(line.start, line.end - line.start);
        for (const TagAt& tag : tags) {
            for (; pos < tag.start; ++pos) {
                units.push_back(content[pos]);
                offsets.push_back(line.start + pos);
            }
            pos = tag.end;
        }
        for (; pos < content.size(); ++pos) {
            units.push_back(content[pos]);
            offsets.push_back(line.start + pos);
        }
    }
};

}  // namespace quilmere::text::detail
