#pragma once

// The one style of an ASS karaoke export: the font and colours that its Style line carries, so
// that a karaoke screen's own choices can go into the file.

#include <cstdint>
#include <string>

namespace quilmere::text {

// A colour as ASS writes it, "&HAABBGGRR": the alpha is a transparency, 0 opaque.
struct AssColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t transparency = 0;
    friend bool operator==(const AssColour&, const AssColour&) = default;
};

struct AssStyle {
    std::string font = "Noto Sans CJK JP";  // commas and line breaks are written as spaces
    int font_size = 80;
    AssColour sung{0x00, 0x80, 0xFF, 0x00};     // PrimaryColour: left of the wipe
    AssColour unsung{0xFF, 0xFF, 0xFF, 0x00};   // SecondaryColour: right of it
    AssColour outline{0x00, 0x00, 0x00, 0x00};  // OutlineColour
    AssColour shadow{0x00, 0x00, 0x00, 0x80};   // BackColour
    friend bool operator==(const AssStyle&, const AssStyle&) = default;
};

}  // namespace quilmere::text
