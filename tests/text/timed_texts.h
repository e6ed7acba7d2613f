#pragma once

// The generated texts that the properties of what reads time go over: LRC songs, as they come
// and with their repeat lines expanded (lines in order: mostly texts with a timing), standard
// songs, and plain texts in either form.

#include <string>

#include "lyric_generator.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "text/lyrics/tags/tag_form.h"
#include "transform_checks.h"

namespace quilmere::text::checks {

// Calls `visit(text, form)` for `rounds` rounds of texts from `generator`, six texts a round.
template <class Visit>
void for_each_timed_text(testdata::LyricGenerator& generator, int rounds, Visit&& visit) {
    for (int i = 0; i < rounds; ++i) {
        SCOPED_TRACE(i);
        const std::u32string text = generator.lrc_text();
        visit(text, TagForm::lrc);
        const auto units = to_utf16(text).first;
        visit(from_utf16(expand_repeat_lines(units)).first, TagForm::lrc);
        visit(generator.text(), TagForm::standard);
        visit(generator.plain_text(), TagForm::standard);
        visit(generator.plain_text(), TagForm::lrc);
    }
}

}  // namespace quilmere::text::checks
