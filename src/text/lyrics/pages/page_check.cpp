#include "text/lyrics/pages/page_check.h"

#include <algorithm>
#include <optional>

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/pages/page_scan.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/tags/lrc_tag_matcher.h"
#include "text/lyrics/tags/tag_matcher.h"

namespace quilmere::text {

namespace {

// The tags of the line text[start, end) that count for the order: whether one is earlier than
// the one before it, and the first and last of them. A repeat line's leading tags, side by side
// after white space, are passed over.
struct TagOrder {
    bool out_of_order = false;
    std::optional<Milliseconds> first;
    std::optional<Milliseconds> last;
};

template <class Text>
TagOrder read_tag_order(Text text, std::size_t start, std::size_t end, TagForm form,
                        LineKind kind) {
    TagOrder order;
    const auto reader = detail::reader_for(text);
    std::optional<Milliseconds> previous;
    std::size_t pos = start;
    if (kind == LineKind::repeat) {
        std::size_t next = 0;
        while (pos < end && detail::is_space_or_mark(reader, pos, next)) {
            pos = next;
        }
        while (pos < end && text[pos] == '[') {
            const auto match = detail::match_lrc_tag(reader, pos);
            if (!match) {
                break;
            }
            pos = match->end;
        }
    }
    while (pos < end) {
        std::optional<Milliseconds> value;
        std::size_t after = pos + 1;
        if (form == TagForm::standard) {
            if (text[pos] == '[') {
                if (const auto match = detail::match_tag(reader, pos)) {
                    value = to_milliseconds(match->value);
                    after = match->end;
                }
            }
        } else if (detail::opens_lrc_tag(text[pos])) {
            if (const auto match = detail::match_lrc_tag(reader, pos)) {
                value = match->value;
                after = match->end;
            }
        }
        if (value) {
            order.out_of_order = order.out_of_order || (previous && *value < *previous);
            if (!order.first) {
                order.first = value;
            }
            previous = value;
        }
        pos = after;
    }
    order.last = previous;
    return order;
}

}  // namespace

namespace detail {

template <class Text>
std::size_t scan_pages(Text text, ReadingRules rules, Milliseconds min_page, std::size_t pos,
                       PageScanState& state, const FindingSink& found, const PageStop& stop) {
    const TagForm form = rules.form;
    std::optional<std::size_t> blank_before;  // the blank line right before the current line
    for (std::size_t index = 0; pos < text.size(); ++index) {
        const std::size_t start = pos;
        const std::size_t end = find_line_break(text, start);
        const std::size_t content_end = trim_end(text, start, end);
        const std::size_t next = end < text.size() ? end + line_break_length(text, end) : end;
        if (content_end == start) {
            if (state.page) {
                state.previous_page = state.page;
                state.page.reset();
            }
            blank_before = start;
            pos = next;
            continue;
        }
        // @ lines set apart are left out, as if they were not there: a page runs over them, and
        // the blank line before them is the one before the line after them.
        if (rules.at_lines_apart && is_at_line(text.substr(start, content_end - start))) {
            pos = next;
            continue;
        }
        if (!state.page) {
            if (stop && stop(start, state)) {
                return start;
            }
            state.page = ScannedPage{index, start, blank_before, std::nullopt};
        }
        blank_before.reset();
        pos = next;
        // In the standard form the one scan of the tags reads the line too.
        LineReading reading;
        if (form == TagForm::lrc) {
            reading = read_line(text.substr(start, content_end - start), form);
        }
        const TagOrder order = read_tag_order(text, start, content_end, form, reading.kind);
        if (form == TagForm::standard) {
            reading = {LineKind::lyric, order.first, order.last};
        }
        if (order.out_of_order && found) {
            found(index, start, FindingKind::tags_out_of_order, 0);
        }
        if (!reading.first) {
            continue;
        }
        if (!state.page->first) {
            state.page->first = reading.first;
            // The page before is shown until this one comes.
            if (state.previous_page && state.previous_page->first) {
                const Milliseconds shown = *reading.first - *state.previous_page->first;
                if (shown < min_page && found) {
                    found(state.previous_page->line, state.previous_page->start,
                          FindingKind::short_page, shown);
                }
            }
        }
        if (state.previous_end && *reading.first < *state.previous_end && found) {
            found(index, start, FindingKind::overlap, *state.previous_end - *reading.first);
        }
        state.previous_end = reading.end ? reading.end : reading.first;
    }
    return pos;
}

template std::size_t scan_pages(std::u16string_view, ReadingRules, Milliseconds, std::size_t,
                                PageScanState&, const FindingSink&, const PageStop&);
template std::size_t scan_pages(std::string_view, ReadingRules, Milliseconds, std::size_t,
                                PageScanState&, const FindingSink&, const PageStop&);

}  // namespace detail

namespace {

template <class Text>
std::vector<PageFinding> check_pages_in(Text text, ReadingRules rules, Milliseconds min_page) {
    std::vector<PageFinding> findings;
    detail::PageScanState state;
    detail::scan_pages(
        text, rules, min_page, 0, state,
        [&findings](std::size_t line, std::size_t start, FindingKind kind, Milliseconds figure) {
            findings.push_back({line, start, kind, figure});
        },
        {});
    // A short page is found when the next page's first tag is read, after the page's own lines.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const PageFinding& a, const PageFinding& b) {
                         return a.line != b.line ? a.line < b.line : a.kind < b.kind;
                     });
    return findings;
}

}  // namespace

std::vector<PageFinding> check_pages(std::u16string_view text, ReadingRules rules,
                                     Milliseconds min_page) {
    return check_pages_in(text, rules, min_page);
}

std::vector<PageFinding> check_pages(std::string_view text, ReadingRules rules,
                                     Milliseconds min_page) {
    return check_pages_in(text, rules, min_page);
}

std::string finding_seconds(const PageFinding& finding) {
    return finding_seconds(finding.kind, finding.figure);
}

std::string finding_seconds(FindingKind kind, Milliseconds figure) {
    const Milliseconds ms = figure;
    // Whole centiseconds towards minus infinity, and towards plus infinity.
    const Centiseconds down = ms >= 0 ? ms / 10 : -((-ms + 9) / 10);
    const Centiseconds up = ms >= 0 ? (ms + 9) / 10 : -(-ms / 10);
    switch (kind) {
        case FindingKind::short_page:
            return seconds_text(down);
        case FindingKind::overlap:
            return seconds_text(up);
        case FindingKind::tags_out_of_order:
            break;
    }
    return {};
}

}  // namespace quilmere::text
