#include "text/encoding/iso2022_lines.h"

namespace quilmere::text {

std::size_t Iso2022JpLines::first_fault(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\x1B') {
            // The designations ISO-2022-JP has; ICU judges any other escape sequence.
            const std::string_view escape = bytes.substr(i + 1, 2);
            if (escape.size() < 2 || escape.find_first_of("\r\n") != std::string_view::npos) {
                // A line break cuts the sequence, or the text ends in it: the converter refuses
                // it at the escape itself, before any line break after it.
                return std::string_view::npos;
            }
            if (escape == "(B" || escape == "(J") {
                set_ = Set::one_byte;
            } else if (escape == "$@" || escape == "$B") {
                set_ = Set::two_byte;
            } else if (escape == "(I") {
                set_ = Set::katakana;
            }
            half_ = false;
            continue;
        }
        if (byte == '\n' || byte == '\r') {
            if (set_ != Set::one_byte) {
                return half_ ? i - 1 : i;
            }
            continue;
        }
        if (set_ != Set::one_byte && (byte < 0x21 || byte > 0x7E)) {
            // The converter refuses this byte itself (at the pair it begins or ends), before
            // any line break after it.
            return std::string_view::npos;
        }
        if (set_ == Set::two_byte) {
            half_ = !half_;
        }
    }
    return std::string_view::npos;
}

}  // namespace quilmere::text
