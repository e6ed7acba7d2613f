#include "text/stanza_formatter.h"

#include <array>
#include <cstdint>
#include <optional>

#include "text/tag_matcher.h"
#include "text/time_tags.h"

namespace quilmere::text {

namespace {

// What the formatter needs of one line, found in a single pass over its code points.
struct LineFacts {
    std::u32string_view kept;  // the line without trailing white space; empty when blank
    std::optional<Centiseconds> first;
    std::optional<Centiseconds> last;
};

enum class Ascii : std::uint8_t { ordinary, space, line_break, bracket };

constexpr std::array<Ascii, 0x80> make_ascii_classes() {
    std::array<Ascii, 0x80> classes{};
    for (char32_t c = 0; c < 0x80; ++c) {
        classes[c] = is_line_break(c)    ? Ascii::line_break
                     : is_white_space(c) ? Ascii::space
                     : c == U'['         ? Ascii::bracket
                                         : Ascii::ordinary;
    }
    return classes;
}

constexpr std::array<Ascii, 0x80> ASCII_CLASSES = make_ascii_classes();

// Nothing above the ideographic space is white space or a line break, which covers the
// kana and ideographs of Japanese lyrics with one comparison.
constexpr char32_t HIGHEST_SPACE = 0x3000;

// Reads the line that starts at `pos` and moves `pos` past the break that ends it.
LineFacts scan_line(std::u32string_view text, std::size_t& pos) {
    const detail::Utf32Reader reader{text};
    const std::size_t start = pos;
    std::size_t content_end = start;  // just past the last character that is not white space
    LineFacts facts;
    const std::size_t size = text.size();
    while (pos < size) {
        const char32_t c = text[pos];
        if (c > HIGHEST_SPACE) {
            content_end = ++pos;
            continue;
        }
        if (c < 0x80) {
            const Ascii kind = ASCII_CLASSES[c];
            if (kind == Ascii::ordinary) {
                content_end = ++pos;
                continue;
            }
            if (kind == Ascii::space) {
                ++pos;
                continue;
            }
            if (kind == Ascii::bracket) {
                // A tag holds no white space and no break, so the scan may jump over it.
                if (const auto match = detail::match_tag(reader, pos)) {
                    if (!facts.first) {
                        facts.first = match->value;
                    }
                    facts.last = match->value;
                    pos = match->end;
                } else {
                    ++pos;
                }
                content_end = pos;
                continue;
            }
        }
        if (is_line_break(c)) {
            break;
        }
        ++pos;
        if (!is_white_space(c)) {
            content_end = pos;
        }
    }
    facts.kept = text.substr(start, content_end - start);
    if (pos < size) {
        const bool crlf = text[pos] == U'\r' && pos + 1 < size && text[pos + 1] == U'\n';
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
