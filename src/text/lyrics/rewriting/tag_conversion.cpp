#include "text/lyrics/rewriting/tag_conversion.h"

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/rewriting/time_shift.h"
#include "text/lyrics/tags/tag_writing.h"

namespace quilmere::text {

namespace {

using detail::LineBounds;

template <class Text>
TagRewrite<typename Text::value_type> to_lrc(Text text) {
    using Char = typename Text::value_type;
    TagRewrite<Char> result;
    detail::LineWriter writer(text);
    std::basic_string<Char>& out = writer.out();
    detail::for_each_line_bounds(text, [&](const LineBounds& line) {
        const Text content = text.substr(line.start, line.end - line.start);
        // A ruby line's tags are no word tags: every one of them is written as a line tag.
        bool line_tag = true;
        const bool ruby = is_ruby_line(content);
        detail::copy_with_standard_tags(
            content, out, [&](std::size_t start, const detail::TagMatch& match) {
                if (match.time_start != start + 1) {
                    ++result.dropped_prefixes;
                }
                out += static_cast<Char>(line_tag ? '[' : '<');
                detail::append_lrc_time(out, to_milliseconds(match.value), '.', 2);
                out += static_cast<Char>(line_tag ? ']' : '>');
                line_tag = ruby;
            });
        writer.end_line(line);
    });
    result.text = writer.take();
    return result;
}

// Length of the byte-order mark that starts the text, if any.
std::size_t leading_mark(std::u16string_view text) {
    return text.starts_with(u'\uFEFF') ? 1 : 0;
}

std::size_t leading_mark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

template <class Text>
TagRewrite<typename Text::value_type> to_standard(Text text) {
    using Char = typename Text::value_type;
    TagRewrite<Char> result;
    detail::LineWriter writer(text);
    std::basic_string<Char>& out = writer.out();
    bool leading = true;  // every line so far is a header line
    detail::for_each_line_bounds(text, [&](const LineBounds& line) {
        std::size_t pos = line.start;
        const auto facts = detail::scan_lrc_line(text, pos);
        if (facts.kind == LineKind::header) {
            if (line.index == 0) {
                // The mark says how the text is stored, not what the header line said.
                out.append(text.substr(0, leading_mark(text)));
            }
            writer.drop(line);
            return;
        }
        // The blank line that the formatter puts after the header lines at the start.
        const bool after_leading_headers = leading && line.index > 0;
        leading = false;
        if (after_leading_headers && facts.kept.empty()) {
            writer.drop(line);
            return;
        }
        if (facts.kind == LineKind::repeat) {
            result.refused.push_back({line.index, line.start, line.end, Refusal::repeat_line});
            return;
        }
        bool too_late = false;
        detail::copy_with_lrc_tags(text.substr(line.start, line.end - line.start), out,
                                   [&](std::size_t, const detail::LrcTagMatch& match) {
                                       if (match.value >= detail::STANDARD_TIME_LIMIT) {
                                           too_late = true;
                                           return;
                                       }
                                       if (match.value % 10 != 0) {
                                           ++result.lost_digits;
                                       }
                                       out += static_cast<Char>('[');
                                       detail::append_standard_time(out, match.value / 10);
                                       out += static_cast<Char>(']');
                                   });
        if (too_late) {
            result.refused.push_back({line.index, line.start, line.end, Refusal::too_late});
        }
        writer.end_line(line);
    });
    if (result.done()) {
        result.text = writer.take();
        if (const auto header = find_offset_header(text)) {
            result.dropped_offset = header->offset;
        }
    } else {
        result.lost_digits = 0;
    }
    return result;
}

}  // namespace

TagRewrite<char16_t> convert_to_lrc(std::u16string_view text) {
    return to_lrc(text);
}

TagRewrite<char> convert_to_lrc(std::string_view text) {
    return to_lrc(text);
}

TagRewrite<char16_t> convert_to_standard(std::u16string_view text) {
    return to_standard(text);
}

TagRewrite<char> convert_to_standard(std::string_view text) {
    return to_standard(text);
}

}  // namespace quilmere::text
