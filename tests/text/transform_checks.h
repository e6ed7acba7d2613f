#pragma once

// Independent models of the two transforms and of the tag search, written step by step from
// the rules rather than for speed, and a check that compares the fast code with them and tests
// the promises every output keeps. Shared by the property tests and the fuzz target.

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/encoding/file_codec.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text::checks {

inline std::string to_decimal(std::int64_t value) {
    return std::to_string(value);
}

inline std::string code_point_name(char32_t c) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(c);
    return out.str();
}

// Code points as <U+XXXX>, so that failures show invisible characters.
inline std::string describe(std::u32string_view text) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    for (const char32_t c : text) {
        if (c >= 0x21 && c < 0x7F) {
            out << static_cast<char>(c);
        } else {
            out << "<U+" << static_cast<unsigned long>(c) << '>';
        }
    }
    return out.str();
}

// Literal reading of "\[(?:\d+\|)?\d{2}:\d{2}:\d{2}\]" at `pos`, trying every way the regular
// expression could match (each prefix length, then no prefix). The end of the tag, or nothing.
inline std::optional<std::size_t> model_tag_at(std::u32string_view text, std::size_t pos) {
    const auto digit_at = [&](std::size_t i) {
        return i < text.size() && decimal_digit_value(text[i]) >= 0;
    };
    const auto char_at = [&](std::size_t i, char32_t c) { return i < text.size() && text[i] == c; };
    const auto fixed_part = [&](std::size_t i) -> std::optional<std::size_t> {
        if (digit_at(i) && digit_at(i + 1) && char_at(i + 2, U':') && digit_at(i + 3) &&
            digit_at(i + 4) && char_at(i + 5, U':') && digit_at(i + 6) && digit_at(i + 7) &&
            char_at(i + 8, U']')) {
            return i + 9;
        }
        return std::nullopt;
    };
    if (!char_at(pos, U'[')) {
        return std::nullopt;
    }
    for (std::size_t k = 1; digit_at(pos + k); ++k) {
        if (char_at(pos + k + 1, U'|')) {
            if (const auto end = fixed_part(pos + k + 2)) {
                return end;
            }
        }
    }
    return fixed_part(pos + 1);
}

inline std::vector<TagRange> model_find_time_tags(std::u32string_view text) {
    std::vector<TagRange> tags;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const auto end = model_tag_at(text, pos)) {
            tags.push_back({pos, *end});
            pos = *end;
        } else {
            ++pos;
        }
    }
    return tags;
}

// The value of the tag that starts at `start`: the last three two-digit fields before "]".
inline Centiseconds model_tag_value(std::u32string_view text, const TagRange& tag) {
    const auto field = [&](std::size_t at) {
        return decimal_digit_value(text[at]) * 10 + decimal_digit_value(text[at + 1]);
    };
    const std::size_t cc = tag.end - 3;
    return time_to_cs(field(cc - 6), field(cc - 3), field(cc));
}

inline LineTimes model_extract_times(std::u32string_view line) {
    LineTimes times;
    const std::vector<TagRange> tags = model_find_time_tags(line);
    if (!tags.empty()) {
        times.first = model_tag_value(line, tags.front());
        times.last = model_tag_value(line, tags.back());
    }
    return times;
}

inline std::u32string join_lines(const std::vector<std::u32string>& lines) {
    std::u32string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += U'\n';
        }
        text += lines[i];
    }
    return text;
}

// format_stanzas exactly as its steps read: list the kept lines, then walk them with `pair`.
inline std::u32string model_format_stanzas(std::u32string_view input, Centiseconds threshold,
                                           LineCount line_count) {
    std::vector<std::u32string> lines;
    for (const std::u32string_view line : split_lines(input)) {
        if (!is_blank(line)) {
            lines.emplace_back(trim_right(line));
        }
    }
    std::vector<std::u32string> result;
    LineCount pair = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        result.push_back(lines[i]);
        ++pair;
        bool blank = false;
        const bool last = i + 1 == lines.size();
        if (!last) {
            const auto last_time = model_extract_times(lines[i]).last;
            const auto next_first = model_extract_times(lines[i + 1]).first;
            if (last_time && next_first && *next_first - *last_time >= threshold) {
                blank = true;
                pair = 0;
            }
        }
        if (pair >= line_count) {
            blank = true;
            pair = 0;
        }
        if (blank && !last) {
            result.emplace_back();
        }
    }
    return join_lines(result);
}

inline std::u32string model_drop_blank_lines(std::u32string_view input) {
    std::vector<std::u32string> kept;
    for (const std::u32string_view line : split_lines(input)) {
        if (!is_blank(line)) {
            kept.emplace_back(line);
        }
    }
    return join_lines(kept);
}

// UTF-16 form of a text, with the code-unit offset of every code point (and of the end).
inline std::pair<std::u16string, std::vector<std::size_t>> to_utf16(std::u32string_view text) {
    std::u16string units;
    std::vector<std::size_t> offsets;
    for (const char32_t c : text) {
        offsets.push_back(units.size());
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    offsets.push_back(units.size());
    return {std::move(units), std::move(offsets)};
}

// Code points of UTF-16 text, a surrogate outside a well-formed pair standing for itself,
// with the code-unit offset of every code point (and of the end).
inline std::pair<std::u32string, std::vector<std::size_t>> from_utf16(std::u16string_view units) {
    std::u32string text;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < units.size(); ++i) {
        offsets.push_back(i);
        const char32_t unit = units[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pair) {
            text += 0x10000 + ((unit - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00);
            ++i;
        } else {
            text += unit;
        }
    }
    offsets.push_back(units.size());
    return {std::move(text), std::move(offsets)};
}

// The window's transforms, on the UTF-16 form of a text, with the output turned back into code
// points: what the tests written in code points run.
inline std::u32string format_stanzas(std::u32string_view text, Centiseconds threshold,
                                     LineCount line_count) {
    std::u16string output;
    text::format_stanzas(to_utf16(text).first, threshold, line_count,
                         [&output](std::u16string_view piece) { output += piece; });
    return from_utf16(output).first;
}

inline std::u32string drop_blank_lines(std::u32string_view text) {
    std::u16string output;
    text::drop_blank_lines(to_utf16(text).first,
                           [&output](std::u16string_view piece) { output += piece; });
    return from_utf16(output).first;
}

// The batch tool's transforms on the UTF-8 form of a text, with LF line ends.
inline std::string format_stanzas_utf8(std::u32string_view text, Centiseconds threshold,
                                       LineCount line_count) {
    std::string output;
    StanzaEmitter(threshold, line_count)
        .add_utf8(encode_text(text, "\n"), [&output](std::string_view piece) { output += piece; });
    return output;
}

inline std::string drop_blank_lines_utf8(std::u32string_view text) {
    std::string output;
    text::drop_blank_lines_utf8(encode_text(text, "\n"),
                                [&output](std::string_view piece) { output += piece; });
    return output;
}

// The UTF-16 search on any code units, lone surrogates included, against the model run on
// the code points those units stand for.
inline std::string check_utf16_search(std::u16string_view units) {
    const auto [text, offsets] = from_utf16(units);
    std::vector<TagRange> expected;
    for (const TagRange& tag : model_find_time_tags(text)) {
        expected.push_back({offsets[tag.start], offsets[tag.end]});
    }
    if (find_time_tags_utf16(units) != expected) {
        return "find_time_tags_utf16 differs from the model | " + describe(text);
    }
    return {};
}

// Empty when all is well, else a description of the first broken promise. `text` must be
// valid Unicode (no surrogate code points), as every decoded text is.
inline std::string check_transforms(std::u32string_view text, Centiseconds threshold,
                                    LineCount line_count) {
    const auto fail = [&](std::string_view what, std::u32string_view subject = {}) {
        return std::string(what) + " | threshold " + to_decimal(threshold) + ", interval " +
               to_decimal(line_count) + " | " + describe(subject) + " | input " + describe(text);
    };

    const std::u32string formatted = format_stanzas(text, threshold, line_count);
    if (formatted != model_format_stanzas(text, threshold, line_count)) {
        return fail("format_stanzas differs from the step-by-step model", formatted);
    }
    if (format_stanzas_utf8(text, threshold, line_count) != encode_text(formatted, "\n")) {
        return fail("the UTF-8 formatter differs from the UTF-16 one", formatted);
    }
    if (!formatted.empty()) {
        const std::vector<std::u32string_view> lines = split_lines(formatted);
        if (formatted.back() == U'\n' || lines.front().empty() || lines.back().empty()) {
            return fail("blank line first or last", formatted);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty() && lines[i - 1].empty()) {
                return fail("two blank lines in a row", formatted);
            }
            if (!lines[i].empty() && is_white_space(lines[i].back())) {
                return fail("white space at the end of a line", lines[i]);
            }
            if (!lines[i].empty() && is_blank(lines[i])) {
                return fail("a line of white space only", lines[i]);
            }
        }
    }
    if (format_stanzas(formatted, threshold, line_count) != formatted) {
        return fail("formatting the output again changes it", formatted);
    }

    const std::u32string dropped = drop_blank_lines(text);
    if (dropped != model_drop_blank_lines(text)) {
        return fail("drop_blank_lines differs from the model", dropped);
    }
    if (drop_blank_lines_utf8(text) != encode_text(dropped, "\n")) {
        return fail("the UTF-8 drop_blank_lines differs from the UTF-16 one", dropped);
    }
    std::size_t kept = 0;
    for (const std::u32string_view line : split_lines(text)) {
        kept += is_blank(line) ? 0 : 1;
    }
    const std::vector<std::u32string_view> dropped_lines = split_lines(dropped);
    if (dropped_lines.size() != kept) {
        return fail("drop_blank_lines kept a different number of lines", dropped);
    }
    for (const std::u32string_view line : dropped_lines) {
        if (is_blank(line)) {
            return fail("drop_blank_lines kept a blank line", dropped);
        }
    }

    const auto [units, offsets] = to_utf16(text);
    std::vector<TagRange> mapped;
    for (const TagRange& tag : model_find_time_tags(text)) {
        mapped.push_back({offsets[tag.start], offsets[tag.end]});
    }
    if (find_time_tags_utf16(units) != mapped) {
        return fail("find_time_tags_utf16 differs from the regular-expression model");
    }
    for (const std::u32string_view line : split_lines(text)) {
        if (extract_times(line) != model_extract_times(line)) {
            return fail("extract_times differs from the model", line);
        }
    }
    return {};
}

}  // namespace quilmere::text::checks
