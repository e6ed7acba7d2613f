#pragma once

// The LRC form's transforms on a text in code points, through the window's UTF-16 and the batch
// tool's UTF-8 alike, for the tests and the fuzz target.

#include <string>
#include <string_view>
#include <vector>

#include "text/encoding/file_codec.h"
#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "transform_checks.h"

namespace quilmere::text::checks {

// The UTF-16 output in code points, and whether the UTF-8 output is its encoding.
struct FormOutput {
    std::u32string text;
    bool utf8_agrees = true;
};

inline FormOutput format_in_form(std::u32string_view input, Centiseconds threshold,
                                 LineCount line_count, FormOptions options,
                                 bool expand_repeats = false) {
    std::u16string units = to_utf16(input).first;
    std::string bytes = encode_text(input, "\n");
    if (expand_repeats) {
        units = expand_repeat_lines(units);
        bytes = expand_repeat_lines_utf8(bytes);
    }
    std::u16string output;
    text::format_stanzas(units, threshold, line_count, options,
                         [&output](std::u16string_view piece) { output += piece; });
    std::string output_bytes;
    text::format_stanzas_utf8(bytes, threshold, line_count, options,
                              [&output_bytes](std::string_view piece) { output_bytes += piece; });
    FormOutput result{from_utf16(output).first, true};
    result.utf8_agrees = encode_text(result.text, "\n") == output_bytes;
    return result;
}

inline std::vector<std::u32string> non_blank_lines(std::u32string_view text, bool trim) {
    std::vector<std::u32string> lines;
    for (const std::u32string_view line : split_lines(text)) {
        if (!is_blank(line)) {
            lines.emplace_back(trim ? trim_right(line) : line);
        }
    }
    return lines;
}

// The lines of the output that are not blank come from the input, in order and trimmed, but for
// the empty timed lines that timed breaks add: each right after a lyric line that ends in a tag,
// with that tag's time in square brackets.
inline std::string check_lines_kept(std::u32string_view input, std::u32string_view output,
                                    bool timed_breaks) {
    const std::vector<std::u32string> in = non_blank_lines(input, true);
    const std::vector<std::u32string> out = non_blank_lines(output, false);
    std::size_t k = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (k < in.size() && out[i] == in[k]) {
            ++k;
            continue;
        }
        if (!timed_breaks || i == 0) {
            return "a line changed or appeared: " + describe(out[i]);
        }
        // A byte-order mark after the tag counts as white space there.
        std::u32string before = out[i - 1];
        while (!before.empty() && (before.back() == U'\uFEFF' || is_white_space(before.back()))) {
            before.pop_back();
        }
        const std::u32string added = out[i];
        if (added.size() < 2 || before.size() < added.size() ||
            before.substr(before.size() - added.size() + 1, added.size() - 2) !=
                added.substr(1, added.size() - 2) ||
            read_line(to_utf16(added).first, TagForm::lrc).kind != LineKind::empty_timed) {
            return "an added line is not the time of the line before it: " + describe(added);
        }
    }
    return k == in.size() ? "" : "a line went missing";
}

// No blank line first, last or twice in a row.
inline bool blank_lines_single(std::u32string_view output) {
    const auto lines = split_lines(output);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() && (i == 0 || i + 1 == lines.size() || lines[i - 1].empty())) {
            return false;
        }
    }
    return true;
}

// Empty when all is well, else the first broken promise: the standard form gives what its rules
// give on the text, the LRC form's UTF-16 and UTF-8 agree, formatting twice changes nothing, no
// line changes but its trimmed end, and the pause measures give and explain the blank lines.
inline std::string check_lrc(std::u32string_view text, Centiseconds threshold,
                             LineCount line_count) {
    const auto fail = [&](std::string_view what) {
        return std::string(what) + " | threshold " + std::to_string(threshold) + ", interval " +
               std::to_string(line_count) + " | input " + describe(text);
    };
    // The standard form gives today's output on the same text.
    if (format_in_form(text, threshold, line_count, TagForm::standard).text !=
        model_format_stanzas(text, threshold, line_count)) {
        return fail("the standard form differs from its rules");
    }
    if (const std::string problem = check_transforms(text, threshold, line_count);
        !problem.empty()) {
        return problem;
    }

    for (const bool timed_breaks : {false, true}) {
        for (const bool expand : {false, true}) {
            const FormOptions options(TagForm::lrc, timed_breaks);
            const auto output = format_in_form(text, threshold, line_count, options, expand);
            if (!output.utf8_agrees) {
                return fail("UTF-8 and UTF-16 disagree");
            }
            if (format_in_form(output.text, threshold, line_count, options).text != output.text) {
                return fail("formatting twice changes the output");
            }
            if (!blank_lines_single(output.text)) {
                return fail("a blank line first, last or doubled");
            }
            if (!expand) {
                if (const std::string problem = check_lines_kept(text, output.text, timed_breaks);
                    !problem.empty()) {
                    return fail(problem);
                }
            }
        }
    }

    // Expanding an expanded text changes nothing.
    const std::u16string expanded = expand_repeat_lines(to_utf16(text).first);
    if (expand_repeat_lines(expanded) != expanded) {
        return fail("expanding twice changes the text");
    }

    // The pause measures give the formatter's blank lines, and explain them on its output.
    const std::u32string formatted = format_in_form(text, threshold, line_count, TagForm::lrc).text;
    const std::u16string units = to_utf16(text).first;
    const std::vector<FormLinePause> lines = line_pauses(std::u16string_view{units}, TagForm::lrc);
    std::vector<FormLinePause> lines_utf8 =
        line_pauses(std::string_view{encode_text(text, "\n")}, TagForm::lrc);
    for (std::size_t i = 0; i < lines_utf8.size() && i < lines.size(); ++i) {
        lines_utf8[i].start = lines[i].start;  // bytes there, code units here
    }
    if (lines != lines_utf8) {
        return fail("line_pauses of UTF-8 and UTF-16 disagree");
    }
    const std::vector<std::u32string> kept = non_blank_lines(text, true);
    if (kept.size() != lines.size()) {
        return fail("line_pauses lists other lines");
    }
    const Milliseconds threshold_ms = threshold_milliseconds(threshold);
    const auto breaks = stanza_breaks(lines, threshold_ms, line_count);
    if (count_stanza_breaks(lines, threshold_ms, line_count) != breaks.size()) {
        return fail("count_stanza_breaks differs from stanza_breaks");
    }
    std::u32string rebuilt;
    std::size_t next_break = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        rebuilt += (i > 0 ? U"\n" : U"") + kept[i];
        if (next_break < breaks.size() && breaks[next_break].after == i) {
            rebuilt += U"\n";
            ++next_break;
        }
    }
    if (rebuilt != formatted || next_break != breaks.size()) {
        return fail("the breaks do not rebuild the formatter's output");
    }
    const std::u16string output_units = to_utf16(formatted).first;
    std::size_t explained = 0;
    for (const FormBlankLineReason& blank : explain_blank_lines(
             std::u16string_view{output_units}, TagForm::lrc, threshold_ms, line_count)) {
        if (blank.reason == BreakReason::none || blank.reason != breaks[explained].reason) {
            return fail("a blank line of the output is not explained as the formatter put it");
        }
        ++explained;
    }
    return explained == breaks.size() ? "" : fail("blank lines left unexplained");
}

}  // namespace quilmere::text::checks
