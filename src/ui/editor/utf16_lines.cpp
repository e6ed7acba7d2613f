#include "ui/editor/utf16_lines.h"

#include <algorithm>

#include "text/lyrics/lines/line_rules.h"

namespace quilmere::ui {

std::int64_t count_line_breaks(QStringView text) {
    std::int64_t count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (!text::is_line_break(c)) {
            continue;
        }
        ++count;
        // Skipping the LF makes the pair one break: "a\r\nb" counts 1, while "a\n\rb" counts 2.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            ++i;
        }
    }
    return count;
}

qsizetype line_end(QStringView text, qsizetype from) {
    // `from` has to lie within 0 and text.size().
    const auto it = std::find_if(text.begin() + from, text.end(),
                                 [](QChar c) { return text::is_line_break(c.unicode()); });
    return it - text.begin();
}

bool is_blank_line(QStringView line) {
    return std::all_of(line.begin(), line.end(),
                       [](QChar c) { return text::is_white_space(c.unicode()); });
}

}  // namespace quilmere::ui
