#include "text/lyrics/lines/line_reading.h"

#include "text/lyrics/lines/kind_line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"

namespace quilmere::text {

namespace {

template <class Text>
LineReading read_line_in(Text line, ReadingRules rules) {
    std::size_t pos = 0;
    const auto facts = detail::scan_line_with_kind(line, pos, rules);
    return {facts.kind, facts.first, facts.end};
}

}  // namespace

LineReading read_line(std::u16string_view line, ReadingRules rules) {
    return read_line_in(line, rules);
}

LineReading read_line(std::string_view line, ReadingRules rules) {
    return read_line_in(line, rules);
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
