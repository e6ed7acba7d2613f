// The pause measures for either tag form (pauses.h), on every line read with its kind under the
// text's reading rules (kind_line_scan.h): what the formatter's LRC-form walk reads, in the
// standard form too, so that both forms and both readings of @ lines agree with the formatter.

#include <utility>

#include "text/lyrics/formatting/balanced_pages.h"
#include "text/lyrics/lines/kind_line_scan.h"
#include "text/lyrics/pauses/lrc_pause_walk.h"
#include "text/lyrics/pauses/pauses.h"

namespace quilmere::text {

namespace {

// Calls `visit(index, start, facts)` for every line of the text, blank ones included.
template <class Text, class Visit>
void for_each_line_with_kind(Text text, ReadingRules rules, Visit&& visit) {
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        visit(index++, start, detail::scan_line_with_kind(text, pos, rules));
    }
}

template <class Text>
std::vector<FormLinePause> form_line_pauses_in(Text text, ReadingRules rules) {
    std::vector<FormLinePause> lines;
    detail::LrcPauseWalk walk;
    std::size_t last_counted = 0;
    for_each_line_with_kind(
        text, rules, [&](std::size_t index, std::size_t start, const auto& facts) {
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

// Header lines and @ lines set apart, which the text may open with as one block.
constexpr bool opens_block(LineKind kind) {
    return kind == LineKind::header || kind == LineKind::at_line;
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
    while (headers < n && opens_block(lines[headers].kind)) {
        ++headers;
    }
    if (headers > 0 && headers < n) {
        visit(headers - 1, headers - 1, BreakReason::headers);
    }
    // After a lyric or repeat line, its empty timed lines.
    const auto run_end = [&](std::size_t line, std::size_t before) {
        while (line + 1 < before && lines[line + 1].kind == LineKind::empty_timed) {
            ++line;
        }
        return line;
    };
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
                visit(run_end(previous, i), previous, reason);
            }
        }
        previous = i;
    }
    // The lines after the last one's run, a block of their own where they hold an @ line.
    if (previous < n) {
        const std::size_t after = run_end(previous, n);
        for (std::size_t k = after + 1; k < n; ++k) {
            if (lines[k].kind == LineKind::at_line) {
                visit(after, after, BreakReason::headers);
                break;
            }
        }
    }
}

template <class Text>
std::vector<FormBlankLineReason> explain_form_blank_lines(Text text, ReadingRules rules,
                                                          Milliseconds threshold,
                                                          LineCount line_count,
                                                          detail::PagePlan plan) {
    std::vector<FormBlankLineReason> blanks;
    enum class Phase { start, headers, body } phase = Phase::start;
    detail::LrcPauseWalk walk;
    LineCount pair = 0;
    bool pending = false;           // a lyric or repeat line waits for the next one
    bool run_open = false;          // no line but empty timed ones has followed it yet
    bool at_line_after = false;     // an @ line has followed it
    std::size_t since_counted = 0;  // blanks[since_counted] onwards follow that line
    // blanks[gap_start, gap_end) follow its empty timed lines: where the formatter breaks.
    std::size_t gap_start = 0;
    std::size_t gap_end = 0;
    for_each_line_with_kind(
        text, rules, [&](std::size_t index, std::size_t start, const auto& facts) {
            if (facts.kept.empty()) {
                blanks.push_back({index, start, BreakReason::none, std::nullopt, false});
                return;
            }
            const LineKind kind = facts.kind;
            const auto measured = walk.take(kind, facts.first, facts.end);
            if (phase != Phase::body) {
                if (opens_block(kind)) {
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
                at_line_after = false;
                ++pair;
                since_counted = gap_start = gap_end = blanks.size();
                return;
            }
            if (pending && run_open) {
                if (kind == LineKind::empty_timed) {
                    gap_start = gap_end = blanks.size();
                } else {
                    run_open = false;
                    gap_end = blanks.size();
                }
            }
            at_line_after = at_line_after || kind == LineKind::at_line;
        });
    // The lines after the last lyric or repeat line's run form a block where one is an @ line.
    if (pending && at_line_after && gap_start < gap_end) {
        blanks[gap_start].reason = BreakReason::headers;
    }
    return blanks;
}

template <class Text>
std::vector<FormBlankLineReason> form_explain_blank_lines_in(Text text, ReadingRules rules,
                                                             Milliseconds threshold,
                                                             LineCount line_count, bool balance) {
    // Balanced pages follow the pause sections of this very text.
    detail::PagePlan plan;
    if (balance) {
        plan = detail::PagePlan(pause_sections(form_line_pauses_in(text, rules), threshold));
    }
    return explain_form_blank_lines(text, rules, threshold, line_count, std::move(plan));
}

}  // namespace

std::vector<FormLinePause> line_pauses(std::u16string_view text, ReadingRules rules) {
    return form_line_pauses_in(text, rules);
}

std::vector<FormLinePause> line_pauses(std::string_view text, ReadingRules rules) {
    return form_line_pauses_in(text, rules);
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

std::vector<FormBlankLineReason> explain_blank_lines(std::u16string_view text, ReadingRules rules,
                                                     Milliseconds threshold, LineCount line_count,
                                                     bool balance) {
    return form_explain_blank_lines_in(text, rules, threshold, line_count, balance);
}

std::vector<FormBlankLineReason> explain_blank_lines(std::string_view text, ReadingRules rules,
                                                     Milliseconds threshold, LineCount line_count,
                                                     bool balance) {
    return form_explain_blank_lines_in(text, rules, threshold, line_count, balance);
}

}  // namespace quilmere::text
