#pragma once

// ICU's converters used plainly, for checking the program's decoders against and for making
// their input.

#include <unicode/ucnv.h>

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding/control_codes.h"
#include "text/encoding/strict_decoder.h"
#include "text/encoding/text_encoding.h"

namespace quilmere::text::checks {

// Single bytes that ICU reads as C1 controls or private-use characters but the encoding leaves
// undefined: the program refuses them. None of them is ever a trail byte there.
inline bool is_undefined_byte(unsigned char byte, Encoding encoding) {
    switch (encoding) {
        case Encoding::euc_jp:
            return (byte >= 0x80 && byte <= 0x8D) || (byte >= 0x90 && byte <= 0x9F);
        case Encoding::cp949:
            return byte == 0x80 || byte == 0xFF;
        default:
            return false;
    }
}

// The whole input in one call, stopping at the first fault, then CR LF and lone CR made LF (and
// CP932's control codes put back as Windows has them). An undefined byte is a fault too.
inline DecodedText icu_reference_decode(std::string_view bytes, Encoding encoding) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (is_undefined_byte(static_cast<unsigned char>(bytes[i]), encoding)) {
            // A fault before it comes first, a lead byte that it cuts off included.
            DecodedText before = icu_reference_decode(bytes.substr(0, i), encoding);
            return before.ok ? DecodedText{{}, false, i} : before;
        }
    }
    DecodedText result;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding_info(encoding).converter.data(), &status);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string units(bytes.size() + 16, u'\0');
    UChar* target = units.data();
    const char* source = bytes.data();
    ucnv_toUnicode(converter, &target, units.data() + units.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status)) {
        char bad[32];
        std::int8_t bad_size = sizeof bad;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter, bad, &bad_size, &ignored);
        result.ok = false;
        result.error_offset =
            static_cast<std::size_t>(source - bytes.data()) - static_cast<std::size_t>(bad_size);
    } else {
        units.resize(static_cast<std::size_t>(target - units.data()));
        // UTF-16's and UTF-32's byte-order mark is their signature: the program leaves it out.
        const bool signed_form = encoding == Encoding::utf16le || encoding == Encoding::utf16be ||
                                 encoding == Encoding::utf32le || encoding == Encoding::utf32be;
        if (signed_form && !units.empty() && units.front() == u'\uFEFF') {
            units.erase(0, 1);
        }
        if (encoding_info(encoding).converter == detail::ROTATED_CONTROLS_CONVERTER) {
            for (char16_t& unit : units) {
                unit = detail::unrotate_control(unit);
            }
        }
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'\r') {
                result.text += u'\n';
                if (i + 1 < units.size() && units[i + 1] == u'\n') {
                    ++i;
                }
            } else {
                result.text += units[i];
            }
        }
    }
    ucnv_close(converter);
    return result;
}

// UTF-8 text in the encoding of an ICU converter, strictly; nothing when a character has no
// bytes there.
inline std::optional<std::string> icu_encode(std::string_view utf8, const char* converter_name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* from = ucnv_open("UTF-8", &status);
    UConverter* to = ucnv_open(converter_name, &status);
    ucnv_setFromUCallBack(to, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out(utf8.size() * 4 + 16, '\0');
    char* target = out.data();
    const char* source = utf8.data();
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, source + utf8.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    ucnv_close(from);
    ucnv_close(to);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
}

}  // namespace quilmere::text::checks
