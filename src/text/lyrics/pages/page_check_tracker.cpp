#include "text/lyrics/pages/page_check_tracker.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/pages/page_scan.h"

namespace quilmere::text {

namespace {

bool blank_line_at(std::u16string_view text, std::size_t start) {
    return detail::trim_end(text, start, detail::find_line_break(text, start)) == start;
}

// The start of the line before the one that starts at `start` (> 0).
std::size_t previous_line(std::u16string_view text, std::size_t start) {
    return line_start_at(text, start - 1);
}

// The first line of the page that holds the non-blank line at `start`.
std::size_t page_start(std::u16string_view text, std::size_t start) {
    while (start > 0 && !blank_line_at(text, previous_line(text, start))) {
        start = previous_line(text, start);
    }
    return start;
}

// Whether the walk finds a tag in the line at `start`: asked of the walk itself, so that it
// reads the line exactly as the check does.
bool tagged_line_at(std::u16string_view text, std::size_t start, ReadingRules rules) {
    const std::size_t end = detail::find_line_break(text, start);
    detail::PageScanState state;
    detail::scan_pages(text.substr(0, end), rules, 0, start, state, {}, {});
    return state.previous_end.has_value();
}

// Whether the walk starts a page at a line of text[start, end), a run of non-blank lines: it
// does unless @ lines are left out and all of them are @ lines.
bool run_is_page(std::u16string_view text, std::size_t start, std::size_t end, ReadingRules rules) {
    if (!rules.at_lines_apart) {
        return true;
    }
    detail::PageScanState state;
    detail::scan_pages(text.substr(0, end), rules, 0, start, state, {}, {});
    return state.page.has_value();
}

// The first line of the last run of non-blank lines before the blank lines before `line` (a
// line after a blank line) that the walk takes for a page; none when there is none.
std::optional<std::size_t> page_before(std::u16string_view text, std::size_t line,
                                       ReadingRules rules) {
    for (;;) {
        while (line > 0 && blank_line_at(text, previous_line(text, line))) {
            line = previous_line(text, line);
        }
        if (line == 0) {
            return std::nullopt;
        }
        const std::size_t start = page_start(text, previous_line(text, line));
        if (run_is_page(text, start, line, rules)) {
            return start;
        }
        line = start;
    }
}

bool in_check_order(const LineFinding& a, const LineFinding& b) {
    return a.start != b.start ? a.start < b.start : a.kind < b.kind;
}

}  // namespace

std::size_t line_start_at(std::u16string_view text, std::size_t at) {
    for (std::size_t i = std::min(at, text.size()); i > 0; --i) {
        const std::size_t k = i - 1;
        if (!is_line_break(text[k])) {
            continue;
        }
        // A CR whose LF is at `at` or later ends its line only after that LF.
        if (text[k] == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n' && k + 2 > at) {
            continue;
        }
        return k + 1;
    }
    return 0;
}

void PageCheckTracker::set_rules(ReadingRules rules, Milliseconds min_page) {
    if (rules != rules_ || min_page != min_page_) {
        rules_ = rules;
        min_page_ = min_page;
        check_all();
    }
}

void PageCheckTracker::reset(std::u16string text) {
    text_ = std::move(text);
    check_all();
}

void PageCheckTracker::check_all() {
    findings_.clear();
    for (const PageFinding& finding : check_pages(text_, rules_, min_page_)) {
        findings_.push_back({finding.start, finding.kind, finding.figure});
    }
}

// What a line's findings depend on lies before it, except for a short page, which waits for the
// next page's first tag. So the walk starts again at a page before the edit, knowing what the
// walk from the text's start would know there, and stops at a page after it once what it knows
// comes only from text that the edit left as it was: from there on every finding is the old one,
// moved by the edit's length.
bool PageCheckTracker::replace(std::size_t at, std::size_t removed, std::u16string_view added) {
    if (at > text_.size() || removed > text_.size() - at) {
        return false;
    }
    const std::u16string_view old_text = text_;

    // `from`: a line after a blank line (or the text's start) whose lines before it all lie
    // before the edit, so that it is such a line in the old text and in the new one alike.
    const std::size_t from = at == 0 ? 0 : page_start(old_text, line_start_at(old_text, at - 1));

    // Where a walk that knows nothing must begin to know at `from` what the whole walk knows:
    // the page before it (for its first tag) and the last tagged line before it (for its end).
    const std::optional<std::size_t> previous_page = page_before(old_text, from, rules_);
    std::size_t begin = previous_page.value_or(from);
    for (std::size_t tagged = from; tagged > 0;) {
        tagged = previous_line(old_text, tagged);
        if (tagged_line_at(old_text, tagged, rules_)) {
            begin = std::min(begin, page_start(old_text, tagged));
            break;
        }
    }
    detail::PageScanState state;
    detail::scan_pages(old_text.substr(0, from), rules_, min_page_, begin, state, {}, {});

    text_.replace(at, removed, added);
    const std::u16string_view text = text_;
    const std::size_t edit_end = at + added.size();
    const auto shift = [&](std::size_t start) { return start - added.size() + removed; };

    // The walk stops at a page whose page before it lies wholly after the edit, blank line before
    // it included, and has a tag: what it knows there is what it knew in the old text.
    std::vector<LineFinding> found;
    std::optional<std::size_t> after_page;  // that page before, where the walk stopped
    const std::size_t stop = detail::scan_pages(
        text, rules_, min_page_, from, state,
        [&found](std::size_t, std::size_t start, FindingKind kind, Milliseconds figure) {
            found.push_back({start, kind, figure});
        },
        [&after_page, edit_end](std::size_t, const detail::PageScanState& known) {
            const auto& page = known.previous_page;
            if (page && page->first && page->blank_before && *page->blank_before > edit_end) {
                after_page = page->start;
                return true;
            }
            return false;
        });
    const bool stopped = stop < text.size();

    // Old findings that the walk found again: the lines it read, and the short pages from the
    // page before `from` up to (not including) the page before where it stopped.
    const std::size_t short_from = previous_page.value_or(from);
    const auto read_again = [&](const LineFinding& old) {
        if (old.kind == FindingKind::short_page) {
            return old.start >= short_from && (!stopped || old.start < shift(*after_page));
        }
        return old.start >= from && (!stopped || old.start < shift(stop));
    };
    std::vector<LineFinding> merged;
    std::vector<LineFinding> after;
    merged.reserve(findings_.size() + found.size());
    const auto moved = [&](const LineFinding& old) {
        return LineFinding{old.start + added.size() - removed, old.kind, old.figure};
    };
    for (const LineFinding& old : findings_) {
        if (old.start < short_from) {
            merged.push_back(old);
        } else if (stopped && old.start >= shift(stop)) {
            after.push_back(moved(old));
        } else if (!read_again(old)) {
            // Lines before `from`, or the short page just before where the walk stopped.
            found.push_back(old.start < from ? old : moved(old));
        }
    }
    std::sort(found.begin(), found.end(), in_check_order);
    merged.insert(merged.end(), found.begin(), found.end());
    merged.insert(merged.end(), after.begin(), after.end());
    findings_ = std::move(merged);
    return true;
}

std::span<const LineFinding> PageCheckTracker::findings_at(std::size_t start) const {
    const auto first = std::lower_bound(
        findings_.begin(), findings_.end(), start,
        [](const LineFinding& finding, std::size_t at) { return finding.start < at; });
    auto last = first;
    while (last != findings_.end() && last->start == start) {
        ++last;
    }
    return {first, last};
}

std::size_t PageCheckTracker::next_marked_line(std::size_t at) const {
    if (findings_.empty()) {
        return std::u16string_view::npos;
    }
    const std::size_t line = line_start_at(text_, std::min(at, text_.size()));
    const auto next = std::upper_bound(
        findings_.begin(), findings_.end(), line,
        [](std::size_t start, const LineFinding& finding) { return start < finding.start; });
    return next != findings_.end() ? next->start : findings_.front().start;
}

}  // namespace quilmere::text
