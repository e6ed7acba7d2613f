#pragma once

// Internal to the text core. Readers of whole code points from UTF-32, UTF-16 and checked UTF-8
// text, one each, so that the tag matchers and the line scans read every text alike.

#include <cstddef>
#include <string_view>

namespace quilmere::text::detail {

// Reads whole code points from UTF-32 text; positions are code points.
struct Utf32Reader {
    std::u32string_view text;

    // Puts the code point at `pos` into `c` and moves `pos` past it; false at the end.
    bool next(std::size_t& pos, char32_t& c) const {
        if (pos >= text.size()) {
            return false;
        }
        c = text[pos++];
        return true;
    }
};

// Reads whole code points from UTF-16 text; positions are code units. A surrogate that is not
// part of a well-formed pair reads as itself, an ordinary character.
struct Utf16Reader {
    std::u16string_view text;

    bool next(std::size_t& pos, char32_t& c) const {
        if (pos >= text.size()) {
            return false;
        }
        const char16_t unit = text[pos++];
        c = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && pos < text.size()) {
            const char16_t low = text[pos];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
                ++pos;
            }
        }
        return true;
    }
};

// Reads whole code points from UTF-8 text that has been checked to be well-formed; positions
// are bytes. Should a byte not start a complete sequence after all, it reads as itself (a value
// below U+0100, never a digit), so that reading stays inside the text.
struct Utf8Reader {
    std::string_view text;

    bool next(std::size_t& pos, char32_t& c) const {
        if (pos >= text.size()) {
            return false;
        }
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1 || text.size() - pos < length) {
            c = lead;
            ++pos;
            return true;
        }
        c = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3Fu);
        }
        pos += length;
        return true;
    }
};

}  // namespace quilmere::text::detail
