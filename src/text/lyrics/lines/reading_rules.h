#pragma once

// How a text is read: its tag form, and whether its @ lines (at_lines.h: ruby readings, song
// information) are set apart from the lyrics. The formatter, the pause measures, the suggestion
// and the page check all take it, so that each reads a text as the others do.

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

struct ReadingRules {
    // From a form alone, for the callers that read @ lines as lyric lines, as ever.
    constexpr ReadingRules(TagForm form = TagForm::standard, bool at_lines_apart = false)
        : form(form), at_lines_apart(at_lines_apart) {}

    TagForm form;
    // @ lines read as LineKind::at_line: they belong to no page, count towards no interval and
    // take part in no pause. Otherwise they are read as lyric lines.
    bool at_lines_apart;

    friend bool operator==(const ReadingRules&, const ReadingRules&) = default;
};

}  // namespace quilmere::text
