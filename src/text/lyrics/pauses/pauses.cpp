#include "text/lyrics/pauses/pauses.h"

#include <cstdint>
#include <utility>

#include "text/lyrics/formatting/balanced_pages.h"
#include "text/lyrics/lines/line_scan.h"

namespace quilmere::text {

namespace {

// Calls `visit(index, start, facts)` for every line of the text, blank ones included, read as
// the formatter reads it in the standard form. (The measures for either form are in
// form_pauses.cpp.)
template <class Text, class Visit>
void for_each_line_facts(Text text, Visit&& visit) {
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        visit(index++, start, detail::scan_line(text, pos));
    }
}

template <class Text>
LineTimes line_times_in(Text line) {
    std::size_t pos = 0;
    const auto facts = detail::scan_line(line, pos);
    return {facts.first, facts.last};
}

template <class Text>
std::vector<LinePause> line_pauses_in(Text text) {
    std::vector<LinePause> lines;
    std::optional<Centiseconds> previous_last;
    for_each_line_facts(text, [&](std::size_t index, std::size_t start, const auto& facts) {
        if (facts.kept.empty()) {
            return;
        }
        if (!lines.empty()) {
            lines.back().pause = pause_between(previous_last, facts.first);
        }
        lines.push_back({index, start, std::nullopt});
        previous_last = facts.last;
    });
    return lines;
}

// Calls `visit(after, reason)` for every blank line that format_stanzas puts in.
template <class Visit>
void for_each_stanza_break(std::span<const LinePause> lines, Centiseconds threshold,
                           LineCount line_count, Visit&& visit) {
    LineCount pair = 0;
    // The last line never gets a blank line after it.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        ++pair;
        const BreakReason reason = break_after(lines[i].pause, threshold, line_count, pair);
        if (reason != BreakReason::none) {
            visit(i, reason);
        }
    }
}

template <class Text>
std::vector<BlankLineReason> explain_blank_lines_in(Text text, Centiseconds threshold,
                                                    LineCount line_count,
                                                    detail::PagePlan plan = {}) {
    std::vector<BlankLineReason> blanks;
    bool have_previous = false;
    std::optional<Centiseconds> previous_last;
    LineCount pair = 0;
    // The blank lines since the last non-blank line: blanks[run_start] onwards.
    std::size_t run_start = 0;
    for_each_line_facts(text, [&](std::size_t index, std::size_t start, const auto& facts) {
        if (facts.kept.empty()) {
            blanks.push_back({index, start, BlankLineCause::by_hand, std::nullopt});
            return;
        }
        // The formatter drops the blank lines and decides as it does between any two lines.
        if (have_previous) {
            const std::optional<Centiseconds> pause = pause_between(previous_last, facts.first);
            const BreakReason reason = break_after(pause, threshold, plan.limit(line_count), pair);
            plan.after(reason);
            for (std::size_t k = run_start; k < blanks.size(); ++k) {
                blanks[k].pause = pause;
            }
            if (reason != BreakReason::none && run_start < blanks.size()) {
                blanks[run_start].cause =
                    reason == BreakReason::pause ? BlankLineCause::pause : BlankLineCause::count;
            }
        }
        run_start = blanks.size();
        have_previous = true;
        ++pair;
        previous_last = facts.last;
    });
    return blanks;
}

}  // namespace

LineTimes line_times(std::u16string_view line) {
    return line_times_in(line);
}

LineTimes line_times(std::string_view line) {
    return line_times_in(line);
}

namespace {

// `value` with `decimals` digits after the point, as in "3.25" for 325 and two decimals.
std::string decimal_text(std::int64_t value, int decimals) {
    const bool negative = value < 0;
    // In unsigned arithmetic, so that the most negative value has its magnitude too.
    const auto bits = static_cast<std::uint64_t>(value);
    std::uint64_t rest = negative ? 0 - bits : bits;
    // Digits from the last, with the point after `decimals` of them.
    std::string digits;
    for (int place = 0; rest != 0 || place <= decimals; ++place) {
        if (place == decimals) {
            digits += '.';
        }
        digits += static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    }
    if (negative) {
        digits += '-';
    }
    return {digits.rbegin(), digits.rend()};
}

}  // namespace

std::string seconds_text(Centiseconds centiseconds) {
    return decimal_text(centiseconds, 2);
}

std::string milliseconds_text(Milliseconds milliseconds) {
    return milliseconds % 10 == 0 ? decimal_text(milliseconds / 10, 2)
                                  : decimal_text(milliseconds, 3);
}

std::vector<LinePause> line_pauses(std::u16string_view text) {
    return line_pauses_in(text);
}

std::vector<LinePause> line_pauses(std::string_view text) {
    return line_pauses_in(text);
}

std::vector<StanzaBreak> stanza_breaks(std::span<const LinePause> lines, Centiseconds threshold,
                                       LineCount line_count) {
    std::vector<StanzaBreak> breaks;
    for_each_stanza_break(lines, threshold, line_count, [&](std::size_t after, BreakReason reason) {
        breaks.push_back({after, reason, lines[after].pause});
    });
    return breaks;
}

std::size_t count_stanza_breaks(std::span<const LinePause> lines, Centiseconds threshold,
                                LineCount line_count) {
    std::size_t count = 0;
    for_each_stanza_break(lines, threshold, line_count,
                          [&count](std::size_t, BreakReason) { ++count; });
    return count;
}

std::vector<BlankLineReason> explain_blank_lines(std::u16string_view text, Centiseconds threshold,
                                                 LineCount line_count) {
    return explain_blank_lines_in(text, threshold, line_count);
}

std::vector<BlankLineReason> explain_blank_lines(std::string_view text, Centiseconds threshold,
                                                 LineCount line_count) {
    return explain_blank_lines_in(text, threshold, line_count);
}

}  // namespace quilmere::text
