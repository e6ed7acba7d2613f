#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quilmere::text {

// The 29 code points that count as white space, and nothing else (not U+200B, not U+FEFF).
// Inline because the formatter asks this for nearly every code point of a text.
constexpr bool is_white_space(char32_t c) {
    if (c <= 0x20) {
        return (c >= 0x09 && c <= 0x0D) || c >= 0x1C;  // controls, separators, space
    }
    if (c < 0x85) {
        return false;
    }
    if (c <= 0xA0) {
        return c == 0x85 || c == 0xA0;
    }
    if (c < 0x1680) {
        return false;
    }
    if (c < 0x2000) {
        return c == 0x1680;
    }
    if (c <= 0x200A) {
        return true;  // en quad up to hair space
    }
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The 10 code points that end a line. CR LF together count as one break.
constexpr bool is_line_break(char32_t c) {
    if (c <= 0x1E) {
        return (c >= 0x0A && c <= 0x0D) || c >= 0x1C;  // LF, VT, FF, CR and FS, GS, RS
    }
    if (c < 0x85) {
        return false;
    }
    return c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Cuts the text at every line break. A break at the very end opens no further line;
// an empty text gives no lines. The views point into `text`.
std::vector<std::u32string_view> split_lines(std::u32string_view text);

// Calls `visit(line)` for every line that split_lines would give, without building the list.
template <class Visit>
void for_each_line(std::u32string_view text, Visit&& visit) {
    std::size_t start = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t c = text[i];
        if (!is_line_break(c)) {
            continue;
        }
        visit(text.substr(start, i - start));
        if (c == U'\r' && i + 1 < size && text[i + 1] == U'\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < size) {
        visit(text.substr(start));
    }
}

// True when the line is empty or holds only white space.
bool is_blank(std::u32string_view line);

// The line without its trailing white space; leading white space stays.
std::u32string_view trim_right(std::u32string_view line);

}  // namespace quilmere::text
