#pragma once

// A step-by-step model of the pause measures, and a check that compares line_pauses,
// stanza_breaks and explain_blank_lines with it and with format_stanzas itself.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/lyrics/pauses/pauses.h"
#include "transform_checks.h"

namespace quilmere::text::checks {

// line_pauses as the rules read: the non-blank lines that split_lines gives, each with the
// pause from its last tag to the first tag of the next non-blank line.
inline std::vector<LinePause> model_line_pauses(std::u32string_view text) {
    const std::vector<std::u32string_view> all = split_lines(text);
    std::vector<LinePause> lines;
    std::vector<LineTimes> times;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!is_blank(all[i])) {
            lines.push_back({i, static_cast<std::size_t>(all[i].data() - text.data()), {}});
            times.push_back(model_extract_times(all[i]));
        }
    }
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (times[k].last && times[k + 1].first) {
            lines[k].pause = *times[k + 1].first - *times[k].last;
        }
    }
    return lines;
}

// UTF-8 form of a text without surrogate code points, with the byte offset of every code
// point (and of the end).
inline std::pair<std::string, std::vector<std::size_t>> to_utf8(std::u32string_view text) {
    std::string bytes;
    std::vector<std::size_t> offsets;
    for (const char32_t c : text) {
        offsets.push_back(bytes.size());
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    offsets.push_back(bytes.size());
    return {std::move(bytes), std::move(offsets)};
}

// The same list with every start moved through `offsets`.
template <class Item>
std::vector<Item> with_starts_mapped(std::vector<Item> items,
                                     const std::vector<std::size_t>& offsets) {
    for (Item& item : items) {
        item.start = offsets[item.start];
    }
    return items;
}

inline BlankLineCause cause_of(BreakReason reason) {
    return reason == BreakReason::pause ? BlankLineCause::pause : BlankLineCause::count;
}

// Empty when all is well, else a description of the first broken promise. `text` must be
// valid Unicode (no surrogate code points). `edit_at` picks where a blank line is typed by
// hand into the formatted text.
inline std::string check_pauses(std::u32string_view text, Centiseconds threshold,
                                LineCount line_count, std::size_t edit_at) {
    const auto fail = [&](std::string_view what) {
        return std::string(what) + " | threshold " + to_decimal(threshold) + ", interval " +
               to_decimal(line_count) + " | input " + describe(text);
    };

    // Starts below count code points, as the model does.
    const std::vector<LinePause> lines = model_line_pauses(text);
    const auto [units, unit_offsets] = to_utf16(text);
    const std::vector<LinePause> unit_lines = line_pauses(std::u16string_view{units});
    if (unit_lines != with_starts_mapped(lines, unit_offsets)) {
        return fail("line_pauses of the UTF-16 text differs from the model");
    }
    const auto [bytes, byte_offsets] = to_utf8(text);
    if (line_pauses(std::string_view{bytes}) != with_starts_mapped(lines, byte_offsets)) {
        return fail("line_pauses of the UTF-8 text differs");
    }

    for (const std::u32string_view line : split_lines(text)) {
        const LineTimes times = model_extract_times(line);
        if (line_times(std::u16string_view{to_utf16(line).first}) != times ||
            line_times(std::string_view{to_utf8(line).first}) != times) {
            return fail("line_times differs from the model");
        }
    }

    // A pause break follows a line exactly when its pause reaches the threshold.
    const std::vector<StanzaBreak> breaks = stanza_breaks(unit_lines, threshold, line_count);
    if (count_stanza_breaks(unit_lines, threshold, line_count) != breaks.size()) {
        return fail("count_stanza_breaks differs from stanza_breaks");
    }
    std::vector<BreakReason> reason_after(lines.size(), BreakReason::none);
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        const StanzaBreak& item = breaks[k];
        if (item.after + 1 >= lines.size() || (k > 0 && item.after <= breaks[k - 1].after)) {
            return fail("stanza_breaks out of order or after the last line");
        }
        if (item.reason == BreakReason::none || item.pause != lines[item.after].pause) {
            return fail("a stanza break without a reason or with another pause");
        }
        reason_after[item.after] = item.reason;
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const bool reaches = lines[i].pause && *lines[i].pause >= threshold;
        if (reaches != (reason_after[i] == BreakReason::pause)) {
            return fail("a pause break where the pause is below the threshold, or none at it");
        }
    }

    // The non-blank lines, trimmed, with a blank line after each break: format_stanzas.
    const std::vector<std::u32string_view> all_lines = split_lines(text);
    std::vector<std::u32string> rebuilt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        rebuilt.emplace_back(trim_right(all_lines[lines[i].line]));
        if (reason_after[i] != BreakReason::none) {
            rebuilt.emplace_back();
        }
    }
    const std::u32string formatted = format_stanzas(text, threshold, line_count);
    if (join_lines(rebuilt) != formatted) {
        return fail("the breaks do not rebuild the output of format_stanzas");
    }

    // On the untouched output every blank line is explained, as the breaks explain it.
    std::vector<BlankLineReason> expected;
    std::size_t output_line = 0;
    std::size_t output_start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        output_start += rebuilt[output_line++].size() + 1;
        if (reason_after[i] != BreakReason::none) {
            expected.push_back(
                {output_line++, output_start, cause_of(reason_after[i]), lines[i].pause});
            output_start += 1;
        }
    }
    const auto [output_units, output_offsets] = to_utf16(formatted);
    if (explain_blank_lines(std::u16string_view{output_units}, threshold, line_count) !=
        with_starts_mapped(expected, output_offsets)) {
        return fail("explain_blank_lines on the UTF-16 output differs from the breaks");
    }
    const auto [output_bytes, output_byte_offsets] = to_utf8(formatted);
    if (explain_blank_lines(std::string_view{output_bytes}, threshold, line_count) !=
        with_starts_mapped(expected, output_byte_offsets)) {
        return fail("explain_blank_lines of the UTF-8 output differs");
    }

    // One blank line typed by hand anywhere. The formatter would still put its blank lines
    // where they are, so each keeps its reason, and the typed one is by hand; but where it
    // comes just before one of them, it is the first of the two and takes the reason.
    std::vector<std::u32string> edited = rebuilt;
    const std::size_t typed_at = edit_at % (edited.size() + 1);
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(typed_at), std::u32string{});
    std::u32string edited_text = join_lines(edited);
    if (typed_at + 1 == edited.size()) {
        edited_text += U'\n';  // else the empty last line would be no line at all
    }
    std::vector<std::pair<std::size_t, BlankLineCause>> want;
    std::size_t next_break = 0;  // the formatter's next blank line, as an index into `expected`
    for (std::size_t j = 0; j < edited.size(); ++j) {
        if (!edited[j].empty()) {
            continue;
        }
        BlankLineCause cause = BlankLineCause::by_hand;
        const bool first_of_run = j > 0 && !edited[j - 1].empty();
        if (j != typed_at) {
            if (first_of_run) {
                cause = expected[next_break].cause;
            }
            ++next_break;
        } else if (first_of_run && j + 1 < edited.size() && edited[j + 1].empty()) {
            cause = expected[next_break].cause;
        }
        want.emplace_back(j, cause);
    }
    std::vector<std::pair<std::size_t, BlankLineCause>> got;
    for (const BlankLineReason& blank : explain_blank_lines(
             std::u16string_view{to_utf16(edited_text).first}, threshold, line_count)) {
        got.emplace_back(blank.line, blank.cause);
    }
    if (got != want) {
        return fail("a blank line typed by hand is not judged as typed by hand");
    }
    return {};
}

}  // namespace quilmere::text::checks
