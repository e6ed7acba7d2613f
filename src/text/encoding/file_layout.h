#pragma once

// How the program's text lies in a file, the same for saved lyrics, the settings file and the
// batch tool's output: UTF-8, the line terminator of the platform, and the byte-order mark that
// some editors put in front.

#include <string>
#include <string_view>

namespace quilmere::text {

// The line terminator of the platform the program runs on.
#ifdef _WIN32
inline constexpr std::string_view PLATFORM_LINE_TERMINATOR = "\r\n";
#else
inline constexpr std::string_view PLATFORM_LINE_TERMINATOR = "\n";
#endif

// The UTF-8 byte-order mark, U+FEFF as the first bytes of a file.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Hands UTF-8 text to `write` in pieces with each LF written as `line_terminator`. In UTF-8 the
// byte 0A is never part of another character, so the bytes need no decoding. Everything that
// writes text out with the platform's line ends goes through here.
template <class Write>
void write_with_line_terminator(std::string_view text, std::string_view line_terminator,
                                Write&& write) {
    if (line_terminator == "\n") {
        write(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         start = lf + 1, lf = text.find('\n', start)) {
        write(text.substr(start, lf - start));
        write(line_terminator);
    }
    write(text.substr(start));
}

// The same, as one string.
inline std::string with_line_terminator(std::string_view text, std::string_view line_terminator) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    write_with_line_terminator(text, line_terminator,
                               [&result](std::string_view piece) { result += piece; });
    return result;
}

}  // namespace quilmere::text
