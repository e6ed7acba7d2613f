#include "text/lyrics/lines/line_reading.h"

#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"

namespace quilmere::text {

namespace {

std::optional<Milliseconds> in_milliseconds(std::optional<Centiseconds> value) {
    return value ? std::optional<Milliseconds>(to_milliseconds(*value)) : std::nullopt;
}

template <class Text>
LineReading read_line_in(Text line, TagForm form) {
    std::size_t pos = 0;
    if (form == TagForm::standard) {
        const auto facts = detail::scan_line(line, pos);
        return {LineKind::lyric, in_milliseconds(facts.first), in_milliseconds(facts.last)};
    }
    const auto facts = detail::scan_lrc_line(line, pos);
    return {facts.kind, facts.first, facts.end};
}

}  // namespace

LineReading read_line(std::u16string_view line, TagForm form) {
    return read_line_in(line, form);
}

LineReading read_line(std::string_view line, TagForm form) {
    return read_line_in(line, form);
}

std::vector<TagRange> find_tags_utf16(std::u16string_view text, TagForm form) {
    if (form == TagForm::standard) {
        return find_time_tags_utf16(text);
    }
    std::vector<TagRange> tags;
    detail::for_each_lrc_tag(detail::Utf16Reader{text},
                             [&tags](std::size_t start, const detail::LrcTagMatch& match) {
                                 tags.push_back({start, match.end});
                             });
    return tags;
}

}  // namespace quilmere::text
