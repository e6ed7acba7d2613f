#pragma once

#include <QTextBlock>
#include <cstdint>
#include <vector>

namespace quilmere::ui {

class LyricEditor;

// One line as the editor shows it: a block, or the part of a block after a U+2028.
struct VisibleLine {
    QTextBlock block;
    int text_start = 0;  // offset in the block where the shown line begins
    qreal top = 0;       // in viewport coordinates
    qreal height = 0;
    qreal ascent = 0;
    // The text line that begins where this shown line begins: its 1-based number, or 0 when
    // none begins there (the empty end after a final line break, an empty text).
    std::int64_t number = 0;
    bool blank = false;  // that text line is empty or white space only
};

// The shown lines on screen from top to bottom, partly visible ones included. Costs the
// visible blocks only.
std::vector<VisibleLine> visible_lines(const LyricEditor& editor);

}  // namespace quilmere::ui
