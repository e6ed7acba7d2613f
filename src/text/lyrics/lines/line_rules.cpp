#include "text/lyrics/lines/line_rules.h"

namespace quilmere::text {

std::vector<std::u32string_view> split_lines(std::u32string_view text) {
    std::vector<std::u32string_view> lines;
    for_each_line(text, [&lines](std::u32string_view line) { lines.push_back(line); });
    return lines;
}

bool is_blank(std::u32string_view line) {
    for (const char32_t c : line) {
        if (!is_white_space(c)) {
            return false;
        }
    }
    return true;
}

std::u32string_view trim_right(std::u32string_view line) {
    std::size_t end = line.size();
    while (end > 0 && is_white_space(line[end - 1])) {
        --end;
    }
    return line.substr(0, end);
}

}  // namespace quilmere::text
