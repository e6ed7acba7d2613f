#pragma once

// Internal to the text core. The one walk over the lines that the page check makes, from any
// line on and with what it knew there, so that the check of a text being edited can read again
// only the pages around an edit (page_check_tracker.h).

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text::detail {

struct ScannedPage {
    std::size_t line = 0;  // its first line, counted from where the walk began
    std::size_t start = 0;
    // The start of the blank line right before it (before the @ lines before it, where those
    // are left out); none where the walk began with it, or at the text's start.
    std::optional<std::size_t> blank_before;
    std::optional<Milliseconds> first;  // its first tag, once read
};

// What the walk knows at the start of a line.
struct PageScanState {
    std::optional<ScannedPage> previous_page;  // the last page that has ended
    std::optional<ScannedPage> page;           // the page that the line before belongs to
    std::optional<Milliseconds> previous_end;  // of the last line that holds a tag
};

// Takes a finding: its line (see ScannedPage::line), the offset of that line, what it is.
using FindingSink =
    std::function<void(std::size_t line, std::size_t start, FindingKind kind, Milliseconds figure)>;
// Asked at the first line of every page, before it is read: true ends the walk there.
using PageStop = std::function<bool(std::size_t start, const PageScanState& state)>;

// Reads the lines from `pos`, a line's start, with `state` as it stands there, and returns where
// it stopped: the text's size, or a page's first line where `stop` said so. A short page is found
// while the next page's first tag is read, so it comes after the page's own findings.
template <class Text>
std::size_t scan_pages(Text text, ReadingRules rules, Milliseconds min_page, std::size_t pos,
                       PageScanState& state, const FindingSink& found, const PageStop& stop);

}  // namespace quilmere::text::detail
