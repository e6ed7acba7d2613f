#pragma once

// Internal to the text core. One line read with its kind under a text's reading rules: the LRC
// form's scan, or the standard form's read in the same terms (every line a lyric line that ends
// at its last tag), with @ lines set apart where the rules say so. Shared by the formatter and
// the pause measures, so that both read every line alike.

#include <cstddef>

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"
#include "text/lyrics/lines/reading_rules.h"

namespace quilmere::text::detail {

template <class Text>
LrcLineFacts<Text> scan_standard_line_with_kind(Text text, std::size_t& pos) {
    const LineFacts<Text> facts = scan_line(text, pos);
    LrcLineFacts<Text> read;
    read.kept = facts.kept;
    if (facts.first) {
        read.first = to_milliseconds(*facts.first);
        read.end = to_milliseconds(*facts.last);
    }
    return read;
}

// A line read as lyric that is an @ line becomes one set apart, without times. Only a lyric line
// can be an @ line: every other kind starts with "[".
template <class Text>
void set_apart_if_at_line(LrcLineFacts<Text>& facts) {
    if (facts.kind == LineKind::lyric && is_at_line(facts.kept)) {
        facts = {facts.kept, LineKind::at_line, {}, {}, 0, 0};
    }
}

// Reads the line that starts at `pos` as `rules` read it and moves `pos` past its break.
template <class Text>
LrcLineFacts<Text> scan_line_with_kind(Text text, std::size_t& pos, ReadingRules rules) {
    LrcLineFacts<Text> facts = rules.form == TagForm::lrc ? scan_lrc_line(text, pos)
                                                          : scan_standard_line_with_kind(text, pos);
    if (rules.at_lines_apart) {
        set_apart_if_at_line(facts);
    }
    return facts;
}

}  // namespace quilmere::text::detail
