#pragma once

#include <QStringView>
#include <cstdint>

namespace quilmere::ui {

// The text core's line rules applied to UTF-16 text as the editor holds it. Every line break
// and every white-space character lies in the BMP, and a surrogate is neither, so the rules
// can look at one code unit at a time.

// How many lines the breaks in `text` end; CR LF counts once.
std::int64_t count_line_breaks(QStringView text);

// Offset of the first line break at or after `from`, or text.size() when there is none.
qsizetype line_end(QStringView text, qsizetype from);

// True when every code unit of `line` is white space (an empty line is blank).
bool is_blank_line(QStringView line);

}  // namespace quilmere::ui
