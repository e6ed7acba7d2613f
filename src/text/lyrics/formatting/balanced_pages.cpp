#include "text/lyrics/formatting/balanced_pages.h"

#include "text/lyrics/pauses/lrc_pause_walk.h"

namespace quilmere::text {

std::vector<LineCount> pause_sections(std::span<const FormLinePause> lines,
                                      Milliseconds threshold) {
    std::vector<LineCount> sections;
    LineCount counted = 0;
    for (const FormLinePause& line : lines) {
        if (!detail::is_counted(line.kind)) {
            continue;
        }
        ++counted;
        // A pause is measured only where another counted line follows.
        if (is_pause_break(line.pause, threshold)) {
            sections.push_back(counted);
            counted = 0;
        }
    }
    if (counted > 0) {
        sections.push_back(counted);
    }
    return sections;
}

}  // namespace quilmere::text
