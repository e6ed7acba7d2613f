#pragma once

// One-step fixes for what the page check finds, each a single replacement in the text: an
// overlap mended from either side, a short page joined to the page before or after it. Tags
// that run backwards get none: which of them is wrong is the user's to say.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// text[start, end) replaced by `replacement`.
struct TextEdit {
    std::size_t start = 0;
    std::size_t end = 0;
    std::u16string replacement;
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

enum class FixKind : unsigned char {
    end_earlier_line,    // the earlier line's last tag set to this line's start
    start_this_line,     // this line's first tag set to the earlier line's end
    join_previous_page,  // the blank lines before the page removed
    join_next_page,      // the blank lines after the page removed
};

struct PageFix {
    FixKind kind = FixKind::end_earlier_line;
    std::u16string time;  // the time a tag is set to, in the form's own spelling; empty for joins
    TextEdit edit;
    friend bool operator==(const PageFix&, const PageFix&) = default;
};

// The fixes for `finding` of `text` read in `form`, in the order of FixKind; none where the
// finding does not fit the text (it was made from another).
std::vector<PageFix> page_fixes(std::u16string_view text, TagForm form, const LineFinding& finding);

}  // namespace quilmere::text
