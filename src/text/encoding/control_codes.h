#pragma once

#include <string_view>

namespace quilmere::text::detail {

// ICU's CP932 (ibm-943_P15A-2003) rotates three control codes as IBM's PC code pages do: 0x1A
// reads as U+001C, 0x1C as U+007F and 0x7F as U+001A. Windows reads each as itself, and a
// Ctrl+Z (0x1A) at the end of an old file must not become a line break (U+001C is one).
inline constexpr std::string_view ROTATED_CONTROLS_CONVERTER = "ibm-943_P15A-2003";

inline char16_t unrotate_control(char16_t unit) {
    switch (unit) {
        case 0x1C:
            return 0x1A;
        case 0x7F:
            return 0x1C;
        case 0x1A:
            return 0x7F;
        default:
            return unit;
    }
}

}  // namespace quilmere::text::detail
