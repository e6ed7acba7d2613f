#pragma once

// Balanced pages: the lines between two pause breaks (or the text's ends) cut into the fewest
// pages of at most N lines, of sizes that differ by at most one, the longer pages first. Five
// lines with N = 4 give 3 + 2, not 4 + 1; seven with N = 3 give 3 + 2 + 2; eight with N = 4
// give 4 + 4, as the plain count does.

#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

// The size of page `page` (from 0) of a section of `lines` counted lines with at most
// `line_count` lines a page. With `line_count` 1 or less every line is a page of its own.
constexpr LineCount balanced_page_size(LineCount lines, LineCount line_count, LineCount page) {
    if (line_count <= 1) {
        return line_count;
    }
    const LineCount pages = lines / line_count + (lines % line_count != 0 ? 1 : 0);
    if (pages <= 0) {
        return line_count;
    }
    return lines / pages + (page < lines % pages ? 1 : 0);
}

// The counted lines (lyric and repeat lines) between two pause breaks, or the text's ends, in
// order: what balancing cuts into pages.
std::vector<LineCount> pause_sections(std::span<const FormLinePause> lines, Milliseconds threshold);

namespace detail {

// The interval that decides the count after each line: the plain interval, or with balanced
// pages the size of the current page. Follows the breaks as they are made.
class PagePlan {
  public:
    PagePlan() = default;
    explicit PagePlan(std::vector<LineCount> sections)
        : balanced_(true), sections_(std::move(sections)) {}

    LineCount limit(LineCount line_count) const {
        if (!balanced_ || section_ >= sections_.size()) {
            return line_count;
        }
        return balanced_page_size(sections_[section_], line_count, page_);
    }

    void after(BreakReason reason) {
        if (reason == BreakReason::pause) {
            ++section_;
            page_ = 0;
        } else if (reason == BreakReason::count) {
            ++page_;
        }
    }

  private:
    bool balanced_ = false;
    std::vector<LineCount> sections_;
    std::size_t section_ = 0;
    LineCount page_ = 0;
};

}  // namespace detail

}  // namespace quilmere::text
