#pragma once

// What a karaoke screen would show badly in a formatted (or hand-edited) text: a page that
// flashes by, tags that run backwards within a line, and a line that starts before the line
// before it has ended.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

enum class FindingKind : unsigned char {
    short_page,  // figure: how long the page is shown
    tags_out_of_order,
    overlap,  // figure: how much earlier the line starts than the line before it ends
};

struct PageFinding {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of the line's first code unit in the text
    FindingKind kind = FindingKind::short_page;
    Milliseconds figure = 0;  // see FindingKind; 0 for tags out of order
    friend bool operator==(const PageFinding&, const PageFinding&) = default;
};

// Every finding in the text, by line and, within a line, in the order of FindingKind. A page is
// a run of non-blank lines.
//  - Short page: from the page's first tag to the next page's first tag is under `min_page`
//    milliseconds; on the page's first line. The last page, a page without a tag and a page
//    followed by one without a tag are not checked.
//  - Tags out of order: a tag of the line is earlier than the tag before it in the line; a
//    repeat line's leading tags (LRC form) are left out.
//  - Overlap: the line's first tag is earlier than the end of the last line before it that
//    holds a tag, whatever lies between: that line's last tag in the standard form; in the LRC
//    form the end it gives itself, or else its first tag. (An empty timed line right after a
//    line is a tagged line of its own, so the line after it is compared with its time.)
// With @ lines set apart (reading_rules.h) they are left out, as if they were not in the text:
// no finding is theirs, and a run of them alone is no page.
// Offsets count UTF-16 code units, or bytes of UTF-8 that has been checked to be well-formed.
std::vector<PageFinding> check_pages(std::u16string_view text, ReadingRules rules,
                                     Milliseconds min_page);
std::vector<PageFinding> check_pages(std::string_view text, ReadingRules rules,
                                     Milliseconds min_page);

// A finding's figure in seconds with two decimals, as it is shown: rounded towards what keeps
// the finding true, down for a short page ("1.99" for 1.999 s, under 2.00) and up for an overlap
// ("0.01" for 0.001 s, never "0.00").
std::string finding_seconds(const PageFinding& finding);
std::string finding_seconds(FindingKind kind, Milliseconds figure);

}  // namespace quilmere::text
