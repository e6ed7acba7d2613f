#include "text/lyrics/pauses/pauses.h"

#include <cstdint>
#include <utility>

#include "text/lyrics/formatting/balanced_pages.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/pauses/lrc_pause_walk.h"

namespace quilmere::text {

namespace {

// Calls `visit(index, start, facts)` for every line of the text, blank ones included, with
// the facts `scan` reads of it (the standard form's line scan or the LRC form's).
template <class Text, class Scan, class Visit>
void for_each_line_scanned(Text text, Scan&& scan, Visit&& visit) {
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        visit(index++, start, scan(text, pos));
    }
}

// Every line read as the formatter reads it in the standard form.
template <class Text, class Visit>
void for_each_line_facts(Text text, Visit&& visit) {
    for_each_line_scanned(
        text, [](Text t, std::size_t& pos) { return detail::scan_line(t, pos); }, visit);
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

std::optional<Milliseconds> in_milliseconds(std::optional<Centiseconds> value) {
    return value ? std::optional<Milliseconds>(to_milliseconds(*value)) : std::nullopt;
}

// Every line read as the LRC form reads it.
template <class Text, class Visit>
void for_each_lrc_line_facts(Text text, Visit&& visit) {
    for_each_line_scanned(
        text, [](Text t, std::size_t& pos) { return detail::scan_lrc_line(t, pos); }, visit);
}

template <class Text>
std::vector<FormLinePause> form_line_pauses_in(Text text, TagForm form) {
    std::vector<FormLinePause> lines;
    if (form == TagForm::standard) {
        for (const LinePause& line : line_pauses_in(text)) {
            lines.push_back({line.line, line.start, LineKind::lyric, in_milliseconds(line.pause)});
        }
        return lines;
    }
    detail::LrcPauseWalk walk;
    std::size_t last_counted = 0;
    for_each_lrc_line_facts(text, [&](std::size_t index, std::size_t start, const auto& facts) {
        if (facts.kept.empty()) {
            return;
        }
        if (const auto measured = walk.take(facts.kind, facts.first, facts.end)) {
            lines[last_counted].pause = measured->pause;
            lines[last_counted].interval = measured->interval;
        }
        if (detail::is_counted(facts.kind)) {
            last_counted = lines.size();
        }
        lines.push_back({index, start, facts.kind, std::nullopt, false});
    });
    return lines;
}

// Calls `visit(after, line, reason)` for every blank line that format_stanzas puts in.
template <class Visit>
void for_each_form_break(std::span<const FormLinePause> lines, Milliseconds threshold,
                         LineCount line_count, bool balance, Visit&& visit) {
    detail::PagePlan plan;
    if (balance) {
        plan = detail::PagePlan(pause_sections(lines, threshold));
    }
    const std::size_t n = lines.size();
    std::size_t headers = 0;
    while (headers < n && lines[headers].kind == LineKind::header) {
        ++headers;
    }
    if (headers > 0 && headers < n) {
        visit(headers - 1, headers - 1, BreakReason::headers);
    }
    // The lyric and repeat lines; the last of them never gets a blank line after it.
    std::size_t previous = n;
    LineCount pair = 0;
    for (std::size_t i = headers; i < n; ++i) {
        if (!detail::is_counted(lines[i].kind)) {
            continue;
        }
        if (previous < n) {
            ++pair;
            const BreakReason reason =
                break_after(lines[previous].pause, threshold, plan.limit(line_count), pair);
            plan.after(reason);
            if (reason != BreakReason::none) {
                // After the line's empty timed lines.
                std::size_t after = previous;
                while (after + 1 < i && lines[after + 1].kind == LineKind::empty_timed) {
                    ++after;
                }
                visit(after, previous, reason);
            }
        }
        previous = i;
    }
}

template <class Text>
std::vector<FormBlankLineReason> explain_lrc_blank_lines(Text text, Milliseconds threshold,
                                                         LineCount line_count,
                                                         detail::PagePlan plan) {
    std::vector<FormBlankLineReason> blanks;
    enum class Phase { start, headers, body } phase = Phase::start;
    detail::LrcPauseWalk walk;
    LineCount pair = 0;
    bool pending = false;           // a lyric or repeat line waits for the next one
    bool run_open = false;          // no line but empty timed ones has followed it yet
    std::size_t since_counted = 0;  // blanks[since_counted] onwards follow that line
    // blanks[gap_start, gap_end) follow its empty timed lines: where the formatter breaks.
    std::size_t gap_start = 0;
    std::size_t gap_end = 0;
    for_each_lrc_line_facts(text, [&](std::size_t index, std::size_t start, const auto& facts) {
        if (facts.kept.empty()) {
            blanks.push_back({index, start, BreakReason::none, std::nullopt, false});
            return;
        }
        const LineKind kind = facts.kind;
        const auto measured = walk.take(kind, facts.first, facts.end);
        if (phase != Phase::body) {
            if (kind == LineKind::header) {
                phase = Phase::headers;
                gap_start = blanks.size();
                return;
            }
            if (phase == Phase::headers && gap_start < blanks.size()) {
                blanks[gap_start].reason = BreakReason::headers;
            }
            phase = Phase::body;
        }
        if (detail::is_counted(kind)) {
            if (pending) {
                if (run_open) {
                    gap_end = blanks.size();
                }
                const BreakReason reason =
                    break_after(measured->pause, threshold, plan.limit(line_count), pair);
                plan.after(reason);
                for (std::size_t k = since_counted; k < blanks.size(); ++k) {
                    blanks[k].pause = measured->pause;
                    blanks[k].interval = measured->interval;
                }
                if (reason != BreakReason::none && gap_start < gap_end) {
                    blanks[gap_start].reason = reason;
                }
            }
            pending = true;
            run_open = true;
            ++pair;
            since_counted = gap_start = gap_end = blanks.size();
        } else if (pending && run_open) {
            if (kind == LineKind::empty_timed) {
                gap_start = gap_end = blanks.size();
            } else {
                run_open = false;
                gap_end = blanks.size();
            }
        }
    });
    return blanks;
}

template <class Text>
std::vector<FormBlankLineReason> form_explain_blank_lines_in(Text text, TagForm form,
                                                             Milliseconds threshold,
                                                             LineCount line_count, bool balance) {
    // Balanced pages follow the pause sections of this very text.
    detail::PagePlan plan;
    if (balance) {
        plan = detail::PagePlan(pause_sections(form_line_pauses_in(text, form), threshold));
    }
    if (form == TagForm::lrc) {
        return explain_lrc_blank_lines(text, threshold, line_count, std::move(plan));
    }
    // Centiseconds compare with a threshold in centiseconds as they do in milliseconds, times
    // ten; a threshold between two whole centiseconds is rounded up, as no tag lies between.
    const Centiseconds threshold_cs = threshold / 10 + (threshold > 0 && threshold % 10 != 0);
    std::vector<FormBlankLineReason> blanks;
    for (const BlankLineReason& blank :
         explain_blank_lines_in(text, threshold_cs, line_count, std::move(plan))) {
        const BreakReason reason = blank.cause == BlankLineCause::pause   ? BreakReason::pause
                                   : blank.cause == BlankLineCause::count ? BreakReason::count
                                                                          : BreakReason::none;
        blanks.push_back({blank.line, blank.start, reason, in_milliseconds(blank.pause), false});
    }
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

std::vector<FormLinePause> line_pauses(std::u16string_view text, TagForm form) {
    return form_line_pauses_in(text, form);
}

std::vector<FormLinePause> line_pauses(std::string_view text, TagForm form) {
    return form_line_pauses_in(text, form);
}

std::vector<FormStanzaBreak> stanza_breaks(std::span<const FormLinePause> lines,
                                           Milliseconds threshold, LineCount line_count,
                                           bool balance) {
    std::vector<FormStanzaBreak> breaks;
    for_each_form_break(lines, threshold, line_count, balance,
                        [&](std::size_t after, std::size_t line, BreakReason reason) {
                            breaks.push_back({after, line, reason});
                        });
    return breaks;
}

std::size_t count_stanza_breaks(std::span<const FormLinePause> lines, Milliseconds threshold,
                                LineCount line_count, bool balance) {
    std::size_t count = 0;
    for_each_form_break(lines, threshold, line_count, balance,
                        [&count](std::size_t, std::size_t, BreakReason) { ++count; });
    return count;
}

std::vector<FormBlankLineReason> explain_blank_lines(std::u16string_view text, TagForm form,
                                                     Milliseconds threshold, LineCount line_count,
                                                     bool balance) {
    return form_explain_blank_lines_in(text, form, threshold, line_count, balance);
}

std::vector<FormBlankLineReason> explain_blank_lines(std::string_view text, TagForm form,
                                                     Milliseconds threshold, LineCount line_count,
                                                     bool balance) {
    return form_explain_blank_lines_in(text, form, threshold, line_count, balance);
}

}  // namespace quilmere::text
