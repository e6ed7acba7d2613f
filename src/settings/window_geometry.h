#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quilmere::settings {

// An X11 geometry string: "WxH", optionally followed by "+X+Y" (or "-X" / "-Y", which count
// from the right and bottom edges of the screen).
struct WindowGeometry {
    int width = 0;
    int height = 0;
    bool has_position = false;
    int x = 0;
    int y = 0;
    bool x_from_right = false;   // "-X": X is the distance of the right edge from the screen's
    bool y_from_bottom = false;  // "-Y": Y is the distance of the bottom edge from the screen's
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

std::optional<WindowGeometry> parse_geometry(std::string_view text);

// "WxH+X+Y"; a negative X or Y keeps its minus sign after the plus sign ("+-8").
std::string format_geometry(int width, int height, int x, int y);

}  // namespace quilmere::settings
