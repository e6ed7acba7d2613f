#include "text/stanza_formatter.h"

#include <optional>
#include <string_view>
#include <type_traits>

#include "text/line_ends.h"
#include "text/tag_matcher.h"
#include "text/time_tags.h"

namespace quilmere::text {

namespace {

// What the formatter needs to know of one line.
template <class Text>
struct LineFacts {
    Text kept;  // the line without trailing white space; empty when blank
    std::optional<Centiseconds> first;
    std::optional<Centiseconds> last;
};

detail::Utf16Reader reader_for(std::u16string_view text) {
    return detail::Utf16Reader{text};
}

detail::Utf8Reader reader_for(std::string_view text) {
    return detail::Utf8Reader{text};
}

// Reads the line that starts at `pos` and moves `pos` past the break that ends it. Only the
// ends of a line are looked at closely: its end is found by a search for the break, its
// trailing white space from there backwards, and its first and last tags by trying each "["
// from either end. That finds the tags a scan from the start finds, because a tag holds no "["
// of its own: every "[" at which a tag matches starts one of the line's tags. The middle of a
// line, the lyrics themselves, is passed over.
template <class Text>
LineFacts<Text> scan_line(Text text, std::size_t& pos) {
    const auto reader = reader_for(text);
    const std::size_t start = pos;
    const std::size_t end = detail::find_line_break(text, start);
    const std::size_t content_end = detail::trim_end(text, start, end);
    LineFacts<Text> facts;
    facts.kept = text.substr(start, content_end - start);
    // A tag ends in "]", which is no white space, so every tag lies before content_end.
    for (std::size_t i = start; i < content_end; ++i) {
        if (text[i] == '[') {
            if (const auto match = detail::match_tag(reader, i)) {
                facts.first = match->value;
                break;
            }
        }
    }
    if (facts.first) {
        for (std::size_t i = content_end; i-- > start;) {
            if (text[i] == '[') {
                if (const auto match = detail::match_tag(reader, i)) {
                    facts.last = match->value;
                    break;
                }
            }
        }
    }
    pos = end < text.size() ? end + detail::line_break_length(text, end) : end;
    return facts;
}

// "\n" (count 1) or "\n\n" (count 2) in the form of the text.
template <class Text>
constexpr Text line_breaks(std::size_t count) {
    if constexpr (std::is_same_v<Text, std::u16string_view>) {
        return std::u16string_view(u"\n\n", count);
    } else {
        return std::string_view("\n\n", count);
    }
}

// drop_blank_lines in the form of the text.
template <class Text, class Sink>
void emit_non_blank_lines(Text input, Sink sink) {
    bool first = true;
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t end = detail::find_line_break(input, pos);
        if (detail::trim_end(input, pos, end) > pos) {
            if (!first) {
                sink(line_breaks<Text>(1));
            }
            first = false;
            sink(input.substr(pos, end - pos));
        }
        pos = end < input.size() ? end + detail::line_break_length(input, end) : end;
    }
}

}  // namespace

void format_stanzas(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                    Utf16Sink sink) {
    StanzaEmitter(threshold, line_count).add_utf16(input, sink);
}

void drop_blank_lines(std::u16string_view input, Utf16Sink sink) {
    emit_non_blank_lines(input, sink);
}

void drop_blank_lines_utf8(std::string_view input, Utf8Sink sink) {
    emit_non_blank_lines(input, sink);
}

StanzaEmitter::Before StanzaEmitter::next_line(std::optional<Centiseconds> first,
                                               std::optional<Centiseconds> last) {
    // The decision after a line needs the next kept line's first tag, so it is made when that
    // line arrives; the last line therefore never gets a blank line after it.
    Before before = Before::nothing;
    if (have_previous_) {
        bool blank = false;
        // Tag values lie between 0 and LONGEST_PAUSE, so the pause itself cannot overflow.
        if (previous_last_ && first && *first - *previous_last_ >= threshold_) {
            blank = true;
            pair_ = 0;
        }
        if (pair_ >= line_count_) {
            blank = true;
            pair_ = 0;
        }
        before = blank ? Before::blank_line : Before::line_break;
    }
    ++pair_;
    previous_last_ = last;
    have_previous_ = true;
    return before;
}

template <class Text, class Sink>
void StanzaEmitter::add_lines(Text part, Sink sink) {
    std::size_t pos = 0;
    while (pos < part.size()) {
        const LineFacts<Text> line = scan_line(part, pos);
        if (line.kept.empty()) {
            continue;
        }
        switch (next_line(line.first, line.last)) {
            case Before::nothing:
                break;
            case Before::line_break:
                sink(line_breaks<Text>(1));
                break;
            case Before::blank_line:
                sink(line_breaks<Text>(2));
                break;
        }
        sink(line.kept);
    }
}

void StanzaEmitter::add_utf16(std::u16string_view part, Utf16Sink sink) {
    add_lines(part, sink);
}

void StanzaEmitter::add_utf8(std::string_view part, Utf8Sink sink) {
    add_lines(part, sink);
}

}  // namespace quilmere::text
