#include "text/lyrics/lines/ruby_lines.h"

#include <vector>

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/tags/lrc_tag_matcher.h"
#include "text/lyrics/tags/tag_matcher.h"

namespace quilmere::text {

namespace {

template <class Text>
std::optional<RubyLine> read_ruby(Text line) {
    if (!is_ruby_line(line)) {
        return std::nullopt;
    }
    // The key is ASCII and ends at the line's first "=".
    const std::size_t value = line.find('=') + 1;
    const std::size_t end = detail::trim_end(line, value, detail::find_line_break(line, 0));
    RubyField pieces[4];
    std::size_t count = 0;
    std::size_t start = value;
    while (count < 4) {
        std::size_t comma = line.find(',', start);
        if (comma == Text::npos || comma > end) {
            comma = end;
        }
        pieces[count++] = {start, comma};
        if (comma == end) {
            break;
        }
        start = comma + 1;
    }
    RubyLine ruby;
    ruby.base = pieces[0];
    ruby.reading = count > 1 ? pieces[1] : RubyField{end, end};
    if (count > 2) {
        ruby.from = pieces[2];
    }
    if (count > 3) {
        ruby.until = pieces[3];
    }
    return ruby;
}

template <class Text>
RangeField read_range(Text field, TagForm form) {
    struct Tag {
        std::size_t start, end;
        Milliseconds value;
    };
    std::vector<Tag> tags;
    const auto reader = detail::reader_for(field);
    if (form == TagForm::standard) {
        detail::for_each_tag(reader, [&tags](std::size_t start, const detail::TagMatch& match) {
            tags.push_back({start, match.end, to_milliseconds(match.value)});
        });
    } else {
        detail::for_each_lrc_tag(reader,
                                 [&tags](std::size_t start, const detail::LrcTagMatch& match) {
                                     tags.push_back({start, match.end, match.value});
                                 });
    }
    // Only white space may stand around the one tag.
    const auto blank = [&](std::size_t from, std::size_t to) {
        std::size_t pos = from;
        char32_t c = 0;
        while (pos < to && reader.next(pos, c)) {
            if (!is_white_space(c)) {
                return false;
            }
        }
        return true;
    };
    if (tags.empty()) {
        return {blank(0, field.size()) ? RangeField::Kind::open : RangeField::Kind::malformed};
    }
    const Tag& tag = tags.front();
    if (tags.size() > 1 || !blank(0, tag.start) || !blank(tag.end, field.size())) {
        return {RangeField::Kind::malformed, 0, 0, 0};
    }
    return {RangeField::Kind::time, tag.value, tag.start, tag.end};
}

}  // namespace

std::optional<RubyLine> read_ruby_line(std::u16string_view line) {
    return read_ruby(line);
}

std::optional<RubyLine> read_ruby_line(std::string_view line) {
    return read_ruby(line);
}

RangeField read_range_field(std::u16string_view field, TagForm form) {
    return read_range(field, form);
}

RangeField read_range_field(std::string_view field, TagForm form) {
    return read_range(field, form);
}

bool ruby_applies_at(const RangeField& from, const RangeField& until, Milliseconds start) {
    const bool after_from = from.kind != RangeField::Kind::time || start >= from.time;
    const bool before_until = until.kind != RangeField::Kind::time || start < until.time;
    return after_from && before_until;
}

}  // namespace quilmere::text
