#include "text/lyrics/export/ruby_places.h"

#include <algorithm>
#include <optional>

#include "text/lyrics/export/written_text.h"
#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/timing/line_tags.h"

namespace quilmere::text::detail {

namespace {

bool blank(std::string_view field) {
    return trim_end(field, 0, field.size()) == 0;
}

std::string_view piece(std::string_view line, const RubyField& field) {
    return line.substr(field.start, field.end - field.start);
}

}  // namespace

RubyPlaces::RubyPlaces(std::string_view text, TagForm form, Milliseconds offset) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = find_line_break(text, pos);
        const std::string_view line = text.substr(pos, end - pos);
        if (is_ruby_line(line)) {
            add(line, form, offset);
        }
        pos = end < text.size() ? end + line_break_length(text, end) : end;
    }
}

void RubyPlaces::add(std::string_view line, TagForm form, Milliseconds offset) {
    const std::optional<RubyLine> ruby = read_ruby_line(line);
    Ruby usable{piece(line, ruby->base), {}, {}, {}};
    const auto range = [&](const std::optional<RubyField>& field, RangeField& to) {
        if (field) {
            to = read_range_field(piece(line, *field), form);
            to.time -= offset;
        }
        return to.kind != RangeField::Kind::malformed;
    };
    const std::string_view reading = piece(line, ruby->reading);
    std::vector<TagAt> tags;
    collect_tags(reading, form, tags);
    append_written(usable.reading, reading, 0, reading.size(), tags, Escape::vtt);
    const bool ranges = range(ruby->from, usable.from) && range(ruby->until, usable.until);
    if (!ranges || blank(usable.base) || blank(usable.reading)) {
        ++ignored_;
        return;
    }
    rubies_.push_back(std::move(usable));
}

void RubyPlaces::find(std::string_view text, const TimedSegment& segment,
                      std::vector<RubyPlace>& places) const {
    places.clear();
    const std::string_view sung = text.substr(segment.start, segment.end - segment.start);
    for (std::size_t r = 0; r < rubies_.size(); ++r) {
        const Ruby& ruby = rubies_[r];
        if (!ruby_applies_at(ruby.from, ruby.until, segment.from)) {
            continue;
        }
        for (std::size_t at = sung.find(ruby.base); at != std::string_view::npos;
             at = sung.find(ruby.base, at)) {
            const std::size_t start = segment.start + at;
            const std::size_t end = start + ruby.base.size();
            const bool taken = std::any_of(places.begin(), places.end(), [&](const RubyPlace& p) {
                return p.start < end && start < p.end;
            });
            if (taken) {
                ++at;
                continue;
            }
            places.push_back({start, end, r});
            at += ruby.base.size();
        }
    }
    std::sort(places.begin(), places.end(),
              [](const RubyPlace& a, const RubyPlace& b) { return a.start < b.start; });
}

}  // namespace quilmere::text::detail
