#pragma once

// Internal to the text core. What moving and converting tags share: the lines of a text with
// their breaks, tags written in their form's plain shape, and a line copied with its tags
// rewritten, found by the one tag reader of each form.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/tags/lrc_tag_matcher.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/tag_matcher.h"

namespace quilmere::text::detail {

// The latest times the forms write, exclusive: a standard tag has two minute digits, an LRC tag
// at most six.
inline constexpr Milliseconds STANDARD_TIME_LIMIT = 100 * 60'000;
inline constexpr Milliseconds LRC_TIME_LIMIT = 1'000'000LL * 60'000;

// A shift beyond every time either form writes, either way: every larger shift is refused for
// every tag alike, so shifts are held within it and sums of a tag and a shift never overflow.
inline constexpr Milliseconds SHIFT_LIMIT = 1'000'000'000'000'000;

// One line of a text: text[start, end) is its content, text[end, next) its line break, if any.
struct LineBounds {
    std::size_t index = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// Calls `visit(bounds)` for every line, cut as the formatter cuts them: a break at the very
// end opens no further line.
template <class Text, class Visit>
void for_each_line_bounds(Text text, Visit&& visit) {
    std::size_t index = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = find_line_break(text, pos);
        const std::size_t next = end < text.size() ? end + line_break_length(text, end) : end;
        visit(LineBounds{index++, pos, end, next});
        pos = next;
    }
}

// `value`, which is not negative, in at least `digits` ASCII digits.
template <class Char>
void append_number(std::basic_string<Char>& out, std::int64_t value, int digits) {
    Char buffer[20];
    int length = 0;
    do {
        buffer[length++] = static_cast<Char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || length < digits);
    while (length > 0) {
        out += buffer[--length];
    }
}

// "mm:ss:SS" of a time below STANDARD_TIME_LIMIT, in centiseconds.
template <class Char>
void append_standard_time(std::basic_string<Char>& out, Centiseconds time) {
    append_number(out, time / 6000, 2);
    out += static_cast<Char>(':');
    append_number(out, time / 100 % 60, 2);
    out += static_cast<Char>(':');
    append_number(out, time % 100, 2);
}

// The fewest fraction digits that hold a time in milliseconds exactly.
constexpr int fraction_digits_needed(Milliseconds time) {
    return time % 1000 == 0 ? 0 : time % 100 == 0 ? 1 : time % 10 == 0 ? 2 : 3;
}

// "mm:ss", then `separator` and `fraction_digits` digits of the fraction (which must hold the
// time), of a time below LRC_TIME_LIMIT.
template <class Char>
void append_lrc_time(std::basic_string<Char>& out, Milliseconds time, char separator,
                     int fraction_digits) {
    append_number(out, time / 60'000, 2);
    out += static_cast<Char>(':');
    append_number(out, time / 1000 % 60, 2);
    if (fraction_digits > 0) {
        out += static_cast<Char>(separator);
        int scale = 1;
        for (int k = fraction_digits; k < 3; ++k) {
            scale *= 10;
        }
        append_number(out, time % 1000 / scale, fraction_digits);
    }
}

// The standard tag of `text` that starts at `start` (its time at `time_start`) written again
// with `time`, keeping its "N|" prefix.
template <class Text, class Char>
void append_retimed_standard_tag(std::basic_string<Char>& out, Text text, std::size_t start,
                                 std::size_t time_start, Milliseconds time) {
    out += static_cast<Char>('[');
    out.append(text.substr(start + 1, time_start - start - 1));
    append_standard_time(out, time / 10);
    out += static_cast<Char>(']');
}

// The LRC tag of `text` that starts at `start` written again with `time`, in its own shape: its
// brackets, the separator before its fraction, and at least its fraction digits.
template <class Text, class Char>
void append_retimed_lrc_tag(std::basic_string<Char>& out, Text text, std::size_t start,
                            char32_t separator, int fraction_digits, Milliseconds time) {
    const bool word = text[start] == '<';
    out += static_cast<Char>(word ? '<' : '[');
    append_lrc_time(out, time, separator != 0 ? static_cast<char>(separator) : '.',
                    std::max(fraction_digits, fraction_digits_needed(time)));
    out += static_cast<Char>(word ? '>' : ']');
}

// Appends `line` to `out` with each tag of the standard form replaced by what
// `write(start, match)` appends; positions are offsets in `line`.
template <class Text, class Char, class Write>
void copy_with_standard_tags(Text line, std::basic_string<Char>& out, Write&& write) {
    std::size_t copied = 0;
    for_each_tag(reader_for(line), [&](std::size_t start, const TagMatch& match) {
        out.append(line.substr(copied, start - copied));
        write(start, match);
        copied = match.end;
    });
    out.append(line.substr(copied));
}

// The same with each tag of the LRC form.
template <class Text, class Char, class Write>
void copy_with_lrc_tags(Text line, std::basic_string<Char>& out, Write&& write) {
    std::size_t copied = 0;
    for_each_lrc_tag(reader_for(line), [&](std::size_t start, const LrcTagMatch& match) {
        out.append(line.substr(copied, start - copied));
        write(start, match);
        copied = match.end;
    });
    out.append(line.substr(copied));
}

// Builds a text from the lines of another, each kept, rewritten or left out.
template <class Text>
class LineWriter {
  public:
    using Char = typename Text::value_type;

    explicit LineWriter(Text text) : text_(text) { out_.reserve(text.size() + text.size() / 8); }

    std::basic_string<Char>& out() { return out_; }

    // After the line's content has been written: its break.
    void end_line(const LineBounds& line) {
        out_.append(text_.substr(line.end, line.next - line.end));
        written_break_ = line.next - line.end;
    }

    void keep(const LineBounds& line) {
        out_.append(text_.substr(line.start, line.end - line.start));
        end_line(line);
    }

    // Leaves the line out with its break; a last line without a break takes the break before it
    // along, so that the text does not end in a break it did not end in.
    void drop(const LineBounds& line) {
        if (line.next == line.end) {
            out_.resize(out_.size() - written_break_);
            written_break_ = 0;
        }
    }

    std::basic_string<Char> take() { return std::move(out_); }

  private:
    Text text_;
    std::basic_string<Char> out_;
    std::size_t written_break_ = 0;  // the length of the break that `out_` ends in
};

}  // namespace quilmere::text::detail
