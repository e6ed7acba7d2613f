#include "text/lyrics/stanza_formatter.h"

#include <optional>
#include <string_view>
#include <type_traits>

#include "text/lyrics/line_ends.h"
#include "text/lyrics/line_scan.h"
#include "text/lyrics/pauses.h"
#include "text/lyrics/time_tags.h"

namespace quilmere::text {

namespace {

// "\n" (count 1) or "\n\n" (count 2) in the form of the text.
template <class Text>
constexpr Text line_breaks(std::size_t count) {
    if constexpr (std::is_same_v<Text, std::u16string_view>) {
        // The literal has two characters, so count may be 2 at most. The view outlives the call
        // because it points at static storage.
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
        // Trimming only tells whether the line is blank; the line itself goes out untrimmed,
        // trailing white space included.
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
    // No finish call is needed: the default options select the standard form, which never fills
    // the held buffers.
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
        const BreakReason reason =
            break_after(pause_between(previous_last_, first), threshold_, line_count_, pair_);
        before = reason == BreakReason::none ? Before::line_break : Before::blank_line;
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
        const detail::LineFacts<Text> line = detail::scan_line(part, pos);
        // A blank line changes no state, so the pause is measured across it and the input's own
        // blank lines never reach the output.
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
