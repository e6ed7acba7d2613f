#include "text/lyrics/lines/at_lines.h"

#include <cstddef>
#include <optional>

#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/lines/lrc_line_scan.h"

namespace quilmere::text {

namespace {

constexpr bool is_ascii_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The key of an @ line, or nothing when the line is none. The key is ASCII, so its code units
// are its characters in either encoding.
template <class Text>
std::optional<Text> at_line_key(Text line) {
    const auto reader = detail::reader_for(line);
    std::size_t pos = 0;
    char32_t c = 0;
    // The line's own white space only: a line break ends the line, and white space it is too.
    do {
        if (!reader.next(pos, c) || is_line_break(c)) {
            return std::nullopt;
        }
    } while (is_white_space(c) || c == detail::BYTE_ORDER_MARK);
    if (c != U'@') {
        return std::nullopt;
    }
    const std::size_t key_start = pos;
    while (pos < line.size() && (detail::is_ascii_letter(static_cast<char32_t>(line[pos])) ||
                                 is_ascii_digit(static_cast<char32_t>(line[pos])))) {
        ++pos;
    }
    if (pos == key_start || pos == line.size() || line[pos] != '=') {
        return std::nullopt;
    }
    return line.substr(key_start, pos - key_start);
}

template <class Text>
bool is_ruby_key(Text key) {
    constexpr std::string_view RUBY = "ruby";
    if (key.size() <= RUBY.size()) {
        return false;
    }
    for (std::size_t k = 0; k < RUBY.size(); ++k) {
        const auto unit = static_cast<char32_t>(key[k]);
        const char32_t lower = unit >= U'A' && unit <= U'Z' ? unit - U'A' + U'a' : unit;
        if (lower != static_cast<char32_t>(RUBY[k])) {
            return false;
        }
    }
    for (std::size_t k = RUBY.size(); k < key.size(); ++k) {
        if (!is_ascii_digit(static_cast<char32_t>(key[k]))) {
            return false;
        }
    }
    return true;
}

template <class Text>
bool is_ruby_line_in(Text line) {
    const auto key = at_line_key(line);
    return key && is_ruby_key(*key);
}

}  // namespace

bool is_at_line(std::u16string_view line) {
    return at_line_key(line).has_value();
}

bool is_at_line(std::string_view line) {
    return at_line_key(line).has_value();
}

bool is_ruby_line(std::u16string_view line) {
    return is_ruby_line_in(line);
}

bool is_ruby_line(std::string_view line) {
    return is_ruby_line_in(line);
}

}  // namespace quilmere::text
