#include "text/stanza_formatter.h"

#include <optional>
#include <string_view>
#include <type_traits>

#include "text/line_scan.h"
#include "text/pauses.h"
#include "text/time_tags.h"

namespace quilmere::text {

namespace {

// "\n" (count 1) or "\n\n" (count 2) in the form of the text.
template <class Text>
constexpr Text line_breaks(std::size_t count) {
    if constexpr (std::is_same_v<Text, std::u32string_view>) {
        return std::u32string_view(U"\n\n", count);
    } else if constexpr (std::is_same_v<Text, std::u16string_view>) {
        return std::u16string_view(u"\n\n", count);
    } else {
        return std::string_view("\n\n", count);
    }
}

}  // namespace

void emit_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count, PieceSink sink,
                  void* context) {
    StanzaEmitter(threshold, line_count).add(input, sink, context);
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
void StanzaEmitter::add_lines(Text part, Sink sink, void* context) {
    std::size_t pos = 0;
    while (pos < part.size()) {
        const detail::LineFacts<Text> line = detail::scan_line(part, pos);
        if (line.kept.empty()) {
            continue;
        }
        switch (next_line(line.first, line.last)) {
            case Before::nothing:
                break;
            case Before::line_break:
                sink(context, line_breaks<Text>(1));
                break;
            case Before::blank_line:
                sink(context, line_breaks<Text>(2));
                break;
        }
        sink(context, line.kept);
    }
}

void StanzaEmitter::add(std::u32string_view part, PieceSink sink, void* context) {
    add_lines(part, sink, context);
}

void StanzaEmitter::add_utf16(std::u16string_view part, Utf16PieceSink sink, void* context) {
    add_lines(part, sink, context);
}

void StanzaEmitter::add_utf8(std::string_view part, Utf8PieceSink sink, void* context) {
    add_lines(part, sink, context);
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
