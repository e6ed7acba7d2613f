#include "text/lyrics/rewriting/time_shift.h"

#include <algorithm>
#include <vector>

#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/lines/ruby_lines.h"
#include "text/lyrics/tags/tag_writing.h"

namespace quilmere::text {

namespace {

using detail::LineBounds;

template <class Text>
std::optional<Milliseconds> parse_shift_in(Text text, TagForm form) {
    const auto reader = detail::reader_for(text);
    std::u32string points;
    std::size_t pos = 0;
    char32_t c = 0;
    while (reader.next(pos, c)) {
        points += c;
    }
    std::u32string_view rest = points;
    while (!rest.empty() && is_white_space(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && is_white_space(rest.back())) {
        rest.remove_suffix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == U'+' || rest.front() == U'-')) {
        negative = rest.front() == U'-';
        rest.remove_prefix(1);
    }
    // Whole seconds are held at the limit as they are read, so that no number of digits
    // overflows; every shift beyond it is refused alike.
    constexpr Milliseconds MOST_SECONDS = detail::SHIFT_LIMIT / 1000;
    Milliseconds seconds = 0;
    int digits = 0;
    while (!rest.empty() && decimal_digit_value(rest.front()) >= 0) {
        seconds = std::min(seconds * 10 + decimal_digit_value(rest.front()), MOST_SECONDS);
        rest.remove_prefix(1);
        ++digits;
    }
    Milliseconds fraction = 0;
    if (!rest.empty() && rest.front() == U'.') {
        rest.remove_prefix(1);
        const int most_decimals = form == TagForm::standard ? 2 : 3;
        Milliseconds scale = 100;
        for (int decimals = 0; !rest.empty() && decimal_digit_value(rest.front()) >= 0;
             ++decimals) {
            if (decimals == most_decimals) {
                return std::nullopt;
            }
            fraction += decimal_digit_value(rest.front()) * scale;
            scale /= 10;
            rest.remove_prefix(1);
            ++digits;
        }
    }
    if (digits == 0 || !rest.empty()) {
        return std::nullopt;
    }
    const Milliseconds shift = std::min(seconds * 1000 + fraction, detail::SHIFT_LIMIT);
    return negative ? -shift : shift;
}

// Whether `touched` reaches the line; see shift_times.
bool reaches(const LineBounds& line, UnitSpan touched) {
    const std::size_t end = touched.end > touched.start ? touched.end : touched.start + 1;
    // A last line without a break holds the very end of the text as well.
    const std::size_t next = line.next == line.end ? line.next + 1 : line.next;
    return line.start < end && next > touched.start;
}

// What refuses in one line, each reason once.
class LineRefusals {
  public:
    LineRefusals(std::vector<RefusedLine>& refused, const LineBounds& line)
        : refused_(refused), line_(line) {}

    void add(Refusal reason) {
        const auto bit = 1u << static_cast<unsigned>(reason);
        if ((seen_ & bit) == 0) {
            seen_ |= bit;
            refused_.push_back({line_.index, line_.start, line_.end, reason});
        }
    }

  private:
    std::vector<RefusedLine>& refused_;
    const LineBounds& line_;
    unsigned seen_ = 0;
};

// The time a tag moves to, if the form can write it.
std::optional<Milliseconds> moved(Milliseconds time, Milliseconds shift, Milliseconds limit,
                                  LineRefusals& refusals) {
    const Milliseconds to = time + shift;
    if (to < 0) {
        refusals.add(Refusal::below_zero);
        return std::nullopt;
    }
    if (to >= limit) {
        refusals.add(Refusal::too_late);
        return std::nullopt;
    }
    return to;
}

template <class Text, class Char>
void shift_line(Text line, Milliseconds shift, TagForm form, std::basic_string<Char>& out,
                LineRefusals& refusals) {
    if (form == TagForm::standard) {
        detail::copy_with_standard_tags(
            line, out, [&](std::size_t start, const detail::TagMatch& match) {
                const auto to = moved(to_milliseconds(match.value), shift,
                                      detail::STANDARD_TIME_LIMIT, refusals);
                if (to) {
                    detail::append_retimed_standard_tag(out, line, start, match.time_start, *to);
                }
            });
        return;
    }
    detail::copy_with_lrc_tags(line, out, [&](std::size_t start, const detail::LrcTagMatch& match) {
        const auto to = moved(match.value, shift, detail::LRC_TIME_LIMIT, refusals);
        if (to) {
            detail::append_retimed_lrc_tag(out, line, start, match.separator, match.fraction_digits,
                                           *to);
        }
    });
}

// A ruby line moves only the tags of its two range fields, the times of the song; the tags of its
// reading count from the base's own start and stay as they are.
template <class Text, class Char>
void shift_ruby_line(Text line, const RubyLine& ruby, Milliseconds shift, TagForm form,
                     std::basic_string<Char>& out, LineRefusals& refusals) {
    std::size_t copied = 0;
    for (const std::optional<RubyField>& field : {ruby.from, ruby.until}) {
        if (field) {
            out.append(line.substr(copied, field->start - copied));
            shift_line(line.substr(field->start, field->end - field->start), shift, form, out,
                       refusals);
            copied = field->end;
        }
    }
    out.append(line.substr(copied));
}

// Moves the tags of the lines that `touched` reaches, and leaves out line `removed`, if any.
template <class Text>
TagRewrite<typename Text::value_type> shift_in(Text text, Milliseconds shift, TagForm form,
                                               std::optional<UnitSpan> touched,
                                               std::optional<std::size_t> removed) {
    shift = std::clamp(shift, -detail::SHIFT_LIMIT, detail::SHIFT_LIMIT);
    TagRewrite<typename Text::value_type> result;
    detail::LineWriter writer(text);
    detail::for_each_line_bounds(text, [&](const LineBounds& line) {
        if (line.index == removed) {
            writer.drop(line);
        } else if (touched && !reaches(line, *touched)) {
            writer.keep(line);
        } else {
            LineRefusals refusals(result.refused, line);
            const Text content = text.substr(line.start, line.end - line.start);
            if (const std::optional<RubyLine> ruby = read_ruby_line(content)) {
                shift_ruby_line(content, *ruby, shift, form, writer.out(), refusals);
            } else {
                shift_line(content, shift, form, writer.out(), refusals);
            }
            writer.end_line(line);
        }
    });
    if (result.done()) {
        result.text = writer.take();
    }
    return result;
}

std::optional<LineCount> parse_offset(std::u16string_view value) {
    return parse_interval(value);
}

std::optional<LineCount> parse_offset(std::string_view value) {
    return parse_interval_utf8(value);
}

// The line as an "[offset:]" header, if it is one.
template <class Text>
std::optional<OffsetHeader> offset_header(Text text, const LineBounds& line) {
    const auto reader = detail::reader_for(text);
    std::size_t start = line.start;
    std::size_t next = 0;
    while (start < line.end && detail::is_space_or_mark(reader, start, next)) {
        start = next;
    }
    const std::size_t end = detail::trim_end_and_marks(text, start, line.end);
    // "[offset:" and "]", read only when the line is a header line (which holds no tag).
    constexpr std::string_view KEY = "[offset:";
    if (end - start < KEY.size() + 1) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < KEY.size(); ++k) {
        const auto unit = static_cast<char32_t>(text[start + k]);
        const char32_t lower = unit >= U'A' && unit <= U'Z' ? unit - U'A' + U'a' : unit;
        if (lower != static_cast<char32_t>(KEY[k])) {
            return std::nullopt;
        }
    }
    std::size_t pos = line.start;
    if (detail::scan_lrc_line(text, pos).kind != LineKind::header) {
        return std::nullopt;
    }
    const std::size_t value_start = start + KEY.size();
    const auto value = parse_offset(text.substr(value_start, end - 1 - value_start));
    OffsetHeader header{line.index, line.start, line.end, std::nullopt};
    if (value) {
        header.offset = std::clamp<Milliseconds>(*value, -detail::SHIFT_LIMIT, detail::SHIFT_LIMIT);
    }
    return header;
}

template <class Text>
std::vector<OffsetHeader> offset_headers(Text text, bool first_only) {
    std::vector<OffsetHeader> headers;
    detail::for_each_line_bounds(text, [&](const LineBounds& line) {
        if (first_only && !headers.empty()) {
            return;
        }
        if (auto header = offset_header(text, line)) {
            headers.push_back(*header);
        }
    });
    return headers;
}

template <class Text>
std::optional<TagRewrite<typename Text::value_type>> apply_offset_in(Text text) {
    const std::vector<OffsetHeader> headers = offset_headers(text, false);
    if (headers.empty()) {
        return std::nullopt;
    }
    TagRewrite<typename Text::value_type> refused;
    for (const OffsetHeader& header : headers) {
        if (headers.size() > 1) {
            refused.refused.push_back(
                {header.line, header.start, header.end, Refusal::several_offsets});
        }
        if (!header.offset) {
            refused.refused.push_back(
                {header.line, header.start, header.end, Refusal::offset_not_a_number});
        }
    }
    if (!refused.done()) {
        return refused;
    }
    const OffsetHeader& header = headers.front();
    return shift_in(text, -*header.offset, TagForm::lrc, std::nullopt, header.line);
}

}  // namespace

std::optional<Milliseconds> parse_shift(std::u16string_view text, TagForm form) {
    return parse_shift_in(text, form);
}

std::optional<Milliseconds> parse_shift(std::string_view text, TagForm form) {
    return parse_shift_in(text, form);
}

TagRewrite<char16_t> shift_times(std::u16string_view text, Milliseconds shift, TagForm form,
                                 std::optional<UnitSpan> touched) {
    return shift_in(text, shift, form, touched, std::nullopt);
}

TagRewrite<char> shift_times(std::string_view text, Milliseconds shift, TagForm form,
                             std::optional<UnitSpan> touched) {
    return shift_in(text, shift, form, touched, std::nullopt);
}

std::optional<OffsetHeader> find_offset_header(std::u16string_view text) {
    auto headers = offset_headers(text, true);
    return headers.empty() ? std::nullopt : std::optional<OffsetHeader>(headers.front());
}

std::optional<OffsetHeader> find_offset_header(std::string_view text) {
    auto headers = offset_headers(text, true);
    return headers.empty() ? std::nullopt : std::optional<OffsetHeader>(headers.front());
}

std::optional<TagRewrite<char16_t>> apply_offset_header(std::u16string_view text) {
    return apply_offset_in(text);
}

std::optional<TagRewrite<char>> apply_offset_header(std::string_view text) {
    return apply_offset_in(text);
}

}  // namespace quilmere::text
