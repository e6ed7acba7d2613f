#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/line_ends.h"
#include "text/line_rules.h"
#include "text/time_tags.h"
#include "text/wide_int.h"

namespace quilmere::text {

// Drops blank lines, trims line ends and puts one empty line after every `line_count`-th line
// and wherever the pause to the next line's first tag reaches `threshold` centiseconds.
std::u32string format_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count);

// The non-blank lines, unchanged, joined with LF.
std::u32string drop_blank_lines(std::u32string_view input);

// Receives the output of a transform piece by piece; the pieces joined are the whole output.
using PieceSink = void (*)(void* context, std::u32string_view piece);
using Utf16PieceSink = void (*)(void* context, std::u16string_view piece);
using Utf8PieceSink = void (*)(void* context, std::string_view piece);

namespace detail {

// Hands a piece to the callable behind `context`: lets the templates below take any callable
// while the formatter itself works through plain function pointers.
template <class Piece, class Sink>
void call_sink(void* context, Piece piece) {
    (*static_cast<std::remove_reference_t<Sink>*>(context))(piece);
}

template <class Sink>
void* sink_context(Sink& sink) {
    return const_cast<void*>(static_cast<const void*>(&sink));
}

}  // namespace detail

// format_stanzas, handing the output to `sink` as it is made: each kept line (a view into
// `input`) and the LF or LF LF between lines. Lets a caller write a large output without a
// second copy of it in memory.
void emit_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count, PieceSink sink,
                  void* context);

// The same with any callable taking a std::u32string_view.
template <class Sink>
requires std::is_invocable_v<Sink&, std::u32string_view>
void emit_stanzas(std::u32string_view input, WideInt threshold, WideInt line_count, Sink&& sink) {
    emit_stanzas(input, threshold, line_count, &detail::call_sink<std::u32string_view, Sink>,
                 detail::sink_context(sink));
}

// emit_stanzas for a text that arrives in parts, such as a large file read block by block, so
// that the text never has to be held whole. Every part but the last ends just after a line
// break; the pieces of all parts are those that emit_stanzas gives for the parts joined.
class StanzaEmitter {
  public:
    StanzaEmitter(WideInt threshold, WideInt line_count)
        : threshold_(threshold), line_count_(line_count) {}

    void add(std::u32string_view part, PieceSink sink, void* context);

    template <class Sink>
    requires std::is_invocable_v<Sink&, std::u32string_view>
    void add(std::u32string_view part, Sink&& sink) {
        add(part, &detail::call_sink<std::u32string_view, Sink>, detail::sink_context(sink));
    }

    // The same for UTF-16 text, with the output in UTF-16: each kept line a view into `part`.
    // A surrogate that is not part of a pair is an ordinary character. Spares the window
    // converting whole texts to code points and back.
    void add_utf16(std::u16string_view part, Utf16PieceSink sink, void* context);

    template <class Sink>
    requires std::is_invocable_v<Sink&, std::u16string_view>
    void add_utf16(std::u16string_view part, Sink&& sink) {
        add_utf16(part, &detail::call_sink<std::u16string_view, Sink>, detail::sink_context(sink));
    }

    // The same for UTF-8 text that has been checked to be well-formed, with the output in
    // UTF-8: each kept line a view into `part` and "\n" or "\n\n" between lines. Spares a
    // caller that holds bytes, such as the batch tool, decoding them and encoding the result.
    void add_utf8(std::string_view part, Utf8PieceSink sink, void* context);

    template <class Sink>
    requires std::is_invocable_v<Sink&, std::string_view>
    void add_utf8(std::string_view part, Sink&& sink) {
        add_utf8(part, &detail::call_sink<std::string_view, Sink>, detail::sink_context(sink));
    }

  private:
    enum class Before { nothing, line_break, blank_line };
    // What goes before the next kept line, whose first and last tags are given; keeps what the
    // decision after that line needs.
    Before next_line(std::optional<Centiseconds> first, std::optional<Centiseconds> last);
    template <class Text, class Sink>
    void add_lines(Text part, Sink sink, void* context);

    WideInt threshold_;
    WideInt line_count_;
    // What the decision after a line needs to know of the lines before it.
    bool have_previous_ = false;
    std::optional<Centiseconds> previous_last_;
    WideInt pair_ = 0;
};

// drop_blank_lines, handing each kept line and the LF between lines to `sink`.
template <class Sink>
requires std::is_invocable_v<Sink&, std::u32string_view>
void emit_non_blank_lines(std::u32string_view input, Sink&& sink) {
    bool first = true;
    for_each_line(input, [&](std::u32string_view line) {
        if (is_blank(line)) {
            return;
        }
        if (!first) {
            sink(std::u32string_view{U"\n"});
        }
        first = false;
        sink(line);
    });
}

// emit_non_blank_lines for UTF-8 text that has been checked to be well-formed; each kept line is
// a view into `input`.
template <class Sink>
requires std::is_invocable_v<Sink&, std::string_view>
void emit_non_blank_lines_utf8(std::string_view input, Sink&& sink) {
    bool first = true;
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t end = detail::find_line_break(input, pos);
        if (detail::trim_end(input, pos, end) > pos) {
            if (!first) {
                sink(std::string_view{"\n"});
            }
            first = false;
            sink(input.substr(pos, end - pos));
        }
        pos = end < input.size() ? end + detail::line_break_length(input, end) : end;
    }
}

}  // namespace quilmere::text
