#include "text/lyrics/page_check.h"

#include <algorithm>
#include <optional>

#include "text/lyrics/line_ends.h"
#include "text/lyrics/line_reading.h"
#include "text/lyrics/line_scan.h"
#include "text/lyrics/lrc_line_scan.h"
#include "text/lyrics/lrc_tag_matcher.h"
#include "text/lyrics/pauses.h"
#include "text/lyrics/tag_matcher.h"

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

// Each tag is compared with the one just before it, and equal times are in order: 10000, 12000,
// 11000 is out of order, 10000, 10000 is not. The first and last tags are used only in the
// standard form, where they spare a second reading of the line.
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
        // The leading tags of a repeat line are separate start times, so they may stand in any
        // order and must not become `previous`. In "[00:50.00][00:10.00]la <00:12.00>" only 12000
        // is left to compare, and the line is in order.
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
        // Without a match the scan moves on by one code unit; with one it jumps past the whole
        // tag.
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

// A page whose short-page check waits for the next page's first tag.
struct Page {
    std::size_t line = 0;
    std::size_t start = 0;
    std::optional<Milliseconds> first;
};

template <class Text>
std::vector<PageFinding> check_pages_in(Text text, TagForm form, Milliseconds min_page) {
    std::vector<PageFinding> findings;
    std::optional<Page> previous_page;         // the page before the current one
    std::optional<Page> page;                  // the current page, while its lines come
    std::optional<Milliseconds> previous_end;  // of the last line that holds a tag
    std::size_t pos = 0;
    for (std::size_t index = 0; pos < text.size(); ++index) {
        const std::size_t start = pos;
        const std::size_t end = detail::find_line_break(text, start);
        const std::size_t content_end = detail::trim_end(text, start, end);
        pos = end < text.size() ? end + detail::line_break_length(text, end) : end;
        if (content_end == start) {
            if (page) {
                previous_page = page;
                page.reset();
            }
            continue;
        }
        if (!page) {
            page = Page{index, start, std::nullopt};
        }
        // In the standard form the one scan of the tags reads the line too.
        LineReading reading;
        if (form == TagForm::lrc) {
            reading = read_line(text.substr(start, content_end - start), form);
        }
        const TagOrder order = read_tag_order(text, start, content_end, form, reading.kind);
        if (form == TagForm::standard) {
            reading = {LineKind::lyric, order.first, order.last};
        }
        if (order.out_of_order) {
            findings.push_back({index, start, FindingKind::tags_out_of_order, 0});
        }
        if (!reading.first) {
            continue;
        }
        if (!page->first) {
            page->first = reading.first;
            // The page before is shown until this one comes.
            if (previous_page && previous_page->first) {
                const Milliseconds shown = *reading.first - *previous_page->first;
                if (shown < min_page) {
                    findings.push_back({previous_page->line, previous_page->start,
                                        FindingKind::short_page, shown});
                }
            }
        }
        if (previous_end && *reading.first < *previous_end) {
            findings.push_back(
                {index, start, FindingKind::overlap, *previous_end - *reading.first});
        }
        previous_end = reading.end ? reading.end : reading.first;
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const PageFinding& a, const PageFinding& b) {
                         return a.line != b.line ? a.line < b.line : a.kind < b.kind;
                     });
    return findings;
}

}  // namespace

std::vector<PageFinding> check_pages(std::u16string_view text, TagForm form,
                                     Milliseconds min_page) {
    return check_pages_in(text, form, min_page);
}

std::vector<PageFinding> check_pages(std::string_view text, TagForm form, Milliseconds min_page) {
    return check_pages_in(text, form, min_page);
}

std::string finding_seconds(const PageFinding& finding) {
    const Milliseconds ms = finding.figure;
    // Whole centiseconds towards minus infinity, and towards plus infinity.
    const Centiseconds down = ms >= 0 ? ms / 10 : -((-ms + 9) / 10);
    const Centiseconds up = ms >= 0 ? (ms + 9) / 10 : -(-ms / 10);
    switch (finding.kind) {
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
