#pragma once

// The promises of a format with @ lines kept apart, on a text in code points, for the tests and
// the fuzz target: UTF-16, UTF-8 and a text fed line by line agree, formatting twice changes
// nothing, no line changes, the blank lines are single, never between @ lines, and the breaks
// and their reasons are those the measures give. Against the lyrics alone (the text without its
// @ lines): the same lyric pages, pauses, suggestion and page check.

#include <string>
#include <vector>

#include "lrc_checks.h"
#include "text/lyrics/formatting/format_request.h"
#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pauses/threshold_suggestion.h"

namespace quilmere::text::checks {

using Pages = std::vector<std::vector<std::u16string>>;

// A text without its @ lines, and for each line left the index it had.
struct Stripped {
    std::u16string text;
    std::vector<std::size_t> line_was;
};

inline Stripped without_at_lines(std::u16string_view text) {
    Stripped stripped;
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        const std::size_t end = detail::find_line_break(text, pos);
        const std::size_t next =
            end < text.size() ? end + detail::line_break_length(text, end) : end;
        if (!is_at_line(text.substr(pos, end - pos))) {
            stripped.text += text.substr(pos, next - pos);
            stripped.line_was.push_back(index);
        }
        pos = next;
    }
    return stripped;
}

// The lyric and repeat lines, by page: header, empty timed and @ lines, which count towards no
// interval, belong to no lyric page.
inline Pages lyric_pages(std::u16string_view text, TagForm form) {
    Pages pages(1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = detail::find_line_break(text, pos);
        const std::u16string_view line = text.substr(pos, end - pos);
        pos = end < text.size() ? end + detail::line_break_length(text, end) : end;
        if (detail::trim_end(line, 0, line.size()) == 0) {
            if (!pages.back().empty()) {
                pages.emplace_back();
            }
        } else if (const LineKind kind = read_line(line, ReadingRules(form, true)).kind;
                   kind == LineKind::lyric || kind == LineKind::repeat) {
            pages.back().emplace_back(line);
        }
    }
    if (pages.back().empty()) {
        pages.pop_back();
    }
    return pages;
}

// Two @ lines never have a blank line between them.
inline bool blank_between_at_lines(std::u16string_view output) {
    bool after_at_line = false;
    bool blank_since = false;
    for (std::size_t pos = 0; pos < output.size();) {
        const std::size_t end = detail::find_line_break(output, pos);
        const std::u16string_view line = output.substr(pos, end - pos);
        pos = end < output.size() ? end + 1 : end;
        if (line.empty()) {
            blank_since = after_at_line;
        } else if (is_at_line(line)) {
            if (blank_since) {
                return true;
            }
            after_at_line = true;
        } else {
            after_at_line = blank_since = false;
        }
    }
    return false;
}

inline std::string streamed_line_by_line(std::string_view input, const FormatRequest& request) {
    StreamingFormat format(request);
    std::string output;
    const auto add = [&output](std::string_view piece) { output += piece; };
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = detail::find_line_break(input, start);
        const std::size_t next =
            end < input.size() ? end + detail::line_break_length(input, end) : end;
        format.add_utf8(input.substr(start, next - start), add);
        start = next;
    }
    format.finish_utf8({}, add);
    return output;
}

// What a page check finds, by the line of the text it was run on.
inline std::vector<PageFinding> findings_by_line(
    std::u16string_view text, ReadingRules rules,
    const std::vector<std::size_t>* line_was = nullptr) {
    std::vector<PageFinding> findings = check_pages(text, rules, 2000);
    for (PageFinding& finding : findings) {
        finding.start = 0;
        if (line_was != nullptr) {
            finding.line = (*line_was)[finding.line];
        }
    }
    return findings;
}

// The measures of the lyric lines, without where they stand.
inline std::vector<FormLinePause> measures(std::vector<FormLinePause> lines, bool drop_at_lines) {
    std::vector<FormLinePause> kept;
    for (FormLinePause& line : lines) {
        if (drop_at_lines && line.kind == LineKind::at_line) {
            continue;
        }
        line.line = line.start = 0;
        kept.push_back(line);
    }
    return kept;
}

// In the LRC form an @ line ends a lyric line's empty timed lines, so that the lyrics alone read
// otherwise where an empty timed line is the next line after one but @ lines.
inline bool at_line_before_empty_timed(std::u16string_view text) {
    bool after_at_line = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = detail::find_line_break(text, pos);
        const LineKind kind =
            read_line(text.substr(pos, end - pos), ReadingRules(TagForm::lrc, true)).kind;
        const bool blank = detail::trim_end(text, pos, end) == pos;
        pos = end < text.size() ? end + detail::line_break_length(text, end) : end;
        if (blank) {
            continue;
        }
        if (after_at_line && kind == LineKind::empty_timed) {
            return true;
        }
        after_at_line = kind == LineKind::at_line;
    }
    return false;
}

// Empty when all is well, else the first broken promise. `against_lyrics_alone` adds the
// promises that compare with the text without its @ lines.
inline std::string check_apart(std::u32string_view text, const FormatRequest& request,
                               bool against_lyrics_alone) {
    const std::u16string input = to_utf16(text).first;
    const Stripped lyrics = without_at_lines(input);
    const ReadingRules rules = request.reading_rules();
    const ReadingRules lyric_reading(request.form);
    const std::u16string output = format_text(input, request);
    const std::string utf8 = encode_text(text, "\n");
    const std::string output_utf8 = encode_text(from_utf16(output).first, "\n");
    if (format_text_utf8(utf8, request) != output_utf8 ||
        streamed_line_by_line(utf8, request) != output_utf8) {
        return "UTF-8, whole or line by line, differs from UTF-16";
    }
    FormatRequest without = request;
    without.at_lines_apart = false;
    if (against_lyrics_alone && lyric_pages(output, request.form) !=
                                    lyric_pages(format_text(lyrics.text, without), request.form)) {
        return "the lyric pages differ from those of the lyrics alone";
    }
    if (format_in_form(from_utf16(output).first, request.threshold, request.line_count,
                       request.form_options())
            .text != from_utf16(output).first) {
        return "formatting twice changes the output";
    }
    if (!blank_lines_single(from_utf16(output).first) || blank_between_at_lines(output)) {
        return "a blank line first, last, doubled or between @ lines";
    }
    if (!request.expands_repeats()) {
        if (const std::string problem =
                check_lines_kept(text, from_utf16(output).first, request.adds_timed_breaks());
            !problem.empty()) {
            return problem;
        }
    }
    // The measures read the lyric lines as they read them alone.
    const std::vector<FormLinePause> lines = line_pauses(std::u16string_view{input}, rules);
    if (against_lyrics_alone &&
        measures(lines, true) != measures(line_pauses(lyrics.text, lyric_reading), false)) {
        return "the pauses of the lyric lines differ from those of the lyrics alone";
    }
    if (against_lyrics_alone &&
        suggest_threshold(input, rules) != suggest_threshold(lyrics.text, lyric_reading)) {
        return "the suggestion differs from that of the lyrics alone";
    }
    const Stripped output_lyrics = without_at_lines(output);
    if (findings_by_line(output, rules) !=
        findings_by_line(output_lyrics.text, lyric_reading, &output_lyrics.line_was)) {
        return "the page check differs from that of the lyrics alone";
    }
    if (request.expands_repeats() || request.adds_timed_breaks()) {
        return "";
    }
    // The breaks rebuild the output, and explain its blank lines.
    const Milliseconds threshold = threshold_milliseconds(request.threshold);
    const auto breaks = stanza_breaks(lines, threshold, request.line_count, request.balance_pages);
    if (count_stanza_breaks(lines, threshold, request.line_count, request.balance_pages) !=
        breaks.size()) {
        return "count_stanza_breaks differs from stanza_breaks";
    }
    const std::vector<std::u32string> kept = non_blank_lines(text, true);
    std::u32string rebuilt;
    std::size_t next_break = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        rebuilt += (i > 0 ? U"\n" : U"") + kept[i];
        if (next_break < breaks.size() && breaks[next_break].after == i) {
            rebuilt += U"\n";
            ++next_break;
        }
    }
    if (to_utf16(rebuilt).first != output || next_break != breaks.size()) {
        return "the breaks do not rebuild the output";
    }
    std::size_t explained = 0;
    for (const FormBlankLineReason& blank :
         explain_blank_lines(std::u16string_view{output}, rules, threshold, request.line_count,
                             request.balance_pages)) {
        if (blank.reason == BreakReason::none || blank.reason != breaks[explained].reason) {
            return "a blank line of the output is not explained as the formatter put it";
        }
        ++explained;
    }
    return explained == breaks.size() ? "" : "blank lines left unexplained";
}

}  // namespace quilmere::text::checks
