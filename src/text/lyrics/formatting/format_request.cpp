#include "text/lyrics/formatting/format_request.h"

#include "text/lyrics/lines/repeat_lines.h"

namespace quilmere::text {

void format_text(std::u16string_view input, const FormatRequest& request, Utf16Sink sink) {
    std::u16string expanded;
    if (request.expands_repeats()) {
        expanded = expand_repeat_lines(input, request.at_lines_apart);
        input = expanded;
    }
    format_stanzas(input, request.threshold, request.line_count, request.form_options(), sink);
}

std::u16string format_text(std::u16string_view input, const FormatRequest& request) {
    std::u16string output;
    format_text(input, request, [&output](std::u16string_view piece) { output += piece; });
    return output;
}

void format_text_utf8(std::string_view input, const FormatRequest& request, Utf8Sink sink) {
    std::string expanded;
    if (request.expands_repeats()) {
        expanded = expand_repeat_lines_utf8(input, request.at_lines_apart);
        input = expanded;
    }
    format_stanzas_utf8(input, request.threshold, request.line_count, request.form_options(), sink);
}

std::string format_text_utf8(std::string_view input, const FormatRequest& request) {
    std::string output;
    format_text_utf8(input, request, [&output](std::string_view piece) { output += piece; });
    return output;
}

StreamingFormat::StreamingFormat(const FormatRequest& request)
    : request_(request), emitter_(request.threshold, request.line_count, request.form_options()) {}

void StreamingFormat::add_utf8(std::string_view part, Utf8Sink sink) {
    if (holds_whole_text()) {
        held_.append(part);
    } else {
        emitter_.add_utf8(part, sink);
    }
}

void StreamingFormat::finish_utf8(std::string_view last, Utf8Sink sink) {
    if (!holds_whole_text()) {
        emitter_.add_utf8(last, sink);
        emitter_.finish_utf8(sink);
        return;
    }
    if (held_.empty()) {
        format_text_utf8(last, request_, sink);
        return;
    }
    held_.append(last);
    format_text_utf8(held_, request_, sink);
    held_.clear();
}

}  // namespace quilmere::text
