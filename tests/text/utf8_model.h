#pragma once

// UTF-8 read byte by byte from Unicode's table of well-formed byte sequences, written for
// clarity rather than speed: the reference that the block-wise checker is compared with, and
// the way the tests turn checked bytes into code points.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quilmere::text::checks {

// Length of the well-formed sequence at `i`, or 0 when none starts there.
inline std::size_t model_sequence_length(std::string_view bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) {
            return 0;
        }
        const unsigned char next = byte(i + k);
        if (k == 1 ? next < low || next > high : next < 0x80 || next > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Byte offset of the first ill-formed (or cut-off) sequence, or nothing for well-formed UTF-8.
inline std::optional<std::size_t> model_first_fault(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = model_sequence_length(bytes, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::nullopt;
}

// The code points of well-formed UTF-8.
inline std::u32string model_decode(std::string_view bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = model_sequence_length(bytes, i);
        const auto lead = static_cast<unsigned char>(bytes[i]);
        char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        }
        text += c;
        i += length == 0 ? 1 : length;
    }
    return text;
}

}  // namespace quilmere::text::checks
