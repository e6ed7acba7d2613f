#pragma once

// The promises of balanced pages for one text, for the tests and the fuzzer: no page over the
// interval, sizes within one (the longer first) between two pause breaks, the pause breaks where
// they were, the plain output wherever no stretch needs balancing, and an output that formats
// to itself.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/formatting/balanced_pages.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/pauses/pauses.h"

namespace quilmere::text::checks {

inline std::u16string format16(std::u16string_view input, Centiseconds threshold,
                               LineCount line_count, FormOptions options) {
    std::u16string output;
    format_stanzas(input, threshold, line_count, options,
                   [&output](std::u16string_view piece) { output += piece; });
    return output;
}

// The counted lines of each page, from the blank lines that the formatter puts in.
inline std::vector<LineCount> page_sizes(std::span<const FormLinePause> lines,
                                         const std::vector<FormStanzaBreak>& breaks) {
    std::vector<LineCount> pages;
    LineCount counted = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        counted += lines[i].kind == LineKind::lyric || lines[i].kind == LineKind::repeat ? 1 : 0;
        if (next < breaks.size() && breaks[next].after == i) {
            if (breaks[next].reason != BreakReason::headers) {
                pages.push_back(counted);
            }
            counted = 0;
            ++next;
        }
    }
    pages.push_back(counted);
    return pages;
}

inline std::vector<std::size_t> pause_breaks(const std::vector<FormStanzaBreak>& breaks) {
    std::vector<std::size_t> lines;
    for (const FormStanzaBreak& item : breaks) {
        if (item.reason == BreakReason::pause) {
            lines.push_back(item.after);
        }
    }
    return lines;
}

// Whether plain counting cuts some stretch into pages more than one line apart.
inline bool needs_balancing(const std::vector<LineCount>& sections, LineCount line_count) {
    for (const LineCount lines : sections) {
        const LineCount rest = line_count > 1 ? lines % line_count : 0;
        if (lines > line_count && rest != 0 && rest < line_count - 1) {
            return true;
        }
    }
    return false;
}

// The promises of balancing for one text, in UTF-16; empty when all hold.
inline std::string check_balance(std::u16string_view text, TagForm form, Centiseconds threshold,
                                 LineCount line_count) {
    const std::vector<FormLinePause> lines = line_pauses(text, form);
    const Milliseconds threshold_ms = threshold_milliseconds(threshold);
    const auto plain = stanza_breaks(lines, threshold_ms, line_count);
    const auto balanced = stanza_breaks(lines, threshold_ms, line_count, true);
    if (pause_breaks(plain) != pause_breaks(balanced)) {
        return "the pause breaks moved";
    }
    // The pages within each stretch between pause breaks.
    const std::vector<LineCount> sections = pause_sections(lines, threshold_ms);
    const std::vector<LineCount> pages = page_sizes(lines, balanced);
    std::size_t page = 0;
    for (const LineCount section : sections) {
        if (page >= pages.size()) {
            return "pages across a pause break";
        }
        LineCount total = 0;
        const LineCount largest = pages[page];
        for (; total < section && page < pages.size(); ++page) {
            total += pages[page];
            if (line_count >= 1 && pages[page] > line_count) {
                return "a page over the interval";
            }
            if (pages[page] > largest || pages[page] < largest - 1) {
                return "sizes more than one apart, or a longer page after a shorter";
            }
        }
        if (total != section) {
            return "pages across a pause break";
        }
    }
    const FormOptions off(form), on(form, false, true);
    const std::u16string output = format16(text, threshold, line_count, on);
    if (!needs_balancing(sections, line_count) &&
        output != format16(text, threshold, line_count, off)) {
        return "balancing changed a text that needs none";
    }
    // The formatter puts its blank lines where stanza_breaks says, and they explain themselves.
    if (count_stanza_breaks(line_pauses(std::u16string_view{output}, form), threshold_ms,
                            line_count, true) != balanced.size()) {
        return "formatting the output again breaks elsewhere";
    }
    for (const FormBlankLineReason& blank :
         explain_blank_lines(std::u16string_view{output}, form, threshold_ms, line_count, true)) {
        if (blank.reason == BreakReason::none) {
            return "a blank line of the output is not explained";
        }
    }
    if (format16(output, threshold, line_count, on) != output) {
        return "formatting the output again changes it";
    }
    return "";
}

}  // namespace quilmere::text::checks
