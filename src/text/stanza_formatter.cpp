#include "text/stanza_formatter.h"

#include <optional>

#include "text/line_break_search.h"
#include "text/tag_matcher.h"
#include "text/time_tags.h"

namespace quilmere::text {

namespace {

// What the formatter needs to know of one line.
struct LineFacts {
    std::u32string_view kept;  // the line without trailing white space; empty when blank
    std::optional<Centiseconds> first;
    std::optional<Centiseconds> last;
};

// Reads the line that starts at `pos` and moves `pos` past the break that ends it. Only the
// ends of a line are looked at closely: its end is found by a search for the break, its
// trailing white space from there backwards, and its first and last tags by trying each "["
// from either end. That finds the tags a scan from the start finds, because a tag holds no "["
// of its own: every "[" at which a tag matches starts one of the line's tags. The middle of a
// line, the lyrics themselves, is passed over.
LineFacts scan_line(std::u32string_view text, std::size_t& pos) {
    const detail::Utf32Reader reader{text};
    const std::size_t start = pos;
    const std::size_t end = detail::find_line_break(text, start);
    std::size_t content_end = end;
    while (content_end > start && is_white_space(text[content_end - 1])) {
        --content_end;
    }
    LineFacts facts;
    facts.kept = text.substr(start, content_end - start);
    // A tag ends in "]", which is no white space, so every tag lies before content_end.
    for (std::size_t i = start; i < content_end; ++i) {
        if (text[i] == U'[') {
            if (const auto match = detail::match_tag(reader, i)) {
                facts.first = match->value;
                break;
            }
        }
    }
    if (facts.first) {
        for (std::size_t i = content_end; i-- > start;) {
            if (text[i] == U'[') {
                if (const auto match = detail::match_tag(reader, i)) {
                    facts.last = match->value;
                    break;
                }
            }
        }
    }
    pos = end;
    if (pos < text.size()) {
        const bool crlf = text[pos] == U'\r' && pos + 1 < text.size() && text[pos + 1] == U'\n';
        pos += crlf ? 2 : 1;
    }
    return facts;
}

}  // namespace

void emit_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count, PieceSink sink,
                  void* context) {
    StanzaEmitter(threshold, line_count).add(input, sink, context);
}

void StanzaEmitter::add(std::u32string_view part, PieceSink sink, void* context) {
    static constexpr std::u32string_view LINE_BREAK = U"\n";
    static constexpr std::u32string_view BLANK_LINE = U"\n\n";

    // The decision after a line needs the next kept line's first tag, so it is made when that
    // line arrives; the last line therefore never gets a blank line after it.
    std::size_t pos = 0;
    while (pos < part.size()) {
        const LineFacts line = scan_line(part, pos);
        if (line.kept.empty()) {
            continue;
        }
        if (have_previous_) {
            bool blank = false;
            // Tag values are below 10^6, so the pause itself cannot overflow.
            if (previous_last_ && line.first &&
                WideInt{*line.first - *previous_last_} >= threshold_) {
                blank = true;
                pair_ = 0;
            }
            if (pair_ >= line_count_) {
                blank = true;
                pair_ = 0;
            }
            sink(context, blank ? BLANK_LINE : LINE_BREAK);
        }
        sink(context, line.kept);
        ++pair_;
        previous_last_ = line.last;
        have_previous_ = true;
    }
}

std::u32string format_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count) {
    // Every kept line but the last had at least one break after it and gets at most two, so
    // the output never outgrows this and is never copied to a larger buffer. Pages that stay
    // unused are never touched.
    std::u32string output;
    output.reserve(input.size() + input.size() / 2 + 1);
    emit_stanzas(input, threshold, line_count,
                 [&output](std::u32string_view piece) { output.append(piece); });
    return output;
}

std::u32string drop_blank_lines(std::u32string_view input) {
    std::u32string output;
    output.reserve(input.size());
    emit_non_blank_lines(input, [&output](std::u32string_view piece) { output.append(piece); });
    return output;
}

}  // namespace quilmere::text
