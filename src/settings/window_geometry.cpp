#include "settings/window_geometry.h"

#include <cstddef>

namespace quilmere::settings {

namespace {

// Far beyond any screen, and small enough that sums of sizes and offsets never overflow.
constexpr int MAX_SIZE = 100000;
constexpr int MAX_OFFSET = 100000;

// Reads ASCII digits at `pos` as a number no larger than `limit`; no digits or a larger
// number gives nullopt.
std::optional<int> read_number(std::string_view text, std::size_t& pos, int limit) {
    const std::size_t start = pos;
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > limit) {
            return std::nullopt;
        }
        ++pos;
    }
    if (pos == start) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// One offset: its sign ('+' from the left or top edge, '-' from the right or bottom edge),
// then a number that may itself be negative ("+-8" lies 8 pixels left of the screen).
bool read_offset(std::string_view text, std::size_t& pos, int& value, bool& from_far_edge) {
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) {
        return false;
    }
    from_far_edge = text[pos] == '-';
    ++pos;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative) {
        ++pos;
    }
    const std::optional<int> number = read_number(text, pos, MAX_OFFSET);
    if (!number) {
        return false;
    }
    value = negative ? -*number : *number;
    return true;
}

}  // namespace

std::optional<WindowGeometry> parse_geometry(std::string_view text) {
    WindowGeometry geometry;
    std::size_t pos = 0;
    const std::optional<int> width = read_number(text, pos, MAX_SIZE);
    if (!width || *width == 0 || pos >= text.size() || text[pos] != 'x') {
        return std::nullopt;
    }
    ++pos;
    const std::optional<int> height = read_number(text, pos, MAX_SIZE);
    if (!height || *height == 0) {
        return std::nullopt;
    }
    geometry.width = *width;
    geometry.height = *height;
    if (pos == text.size()) {
        return geometry;
    }
    // A position has both offsets or none.
    if (!read_offset(text, pos, geometry.x, geometry.x_from_right) ||
        !read_offset(text, pos, geometry.y, geometry.y_from_bottom) || pos != text.size()) {
        return std::nullopt;
    }
    geometry.has_position = true;
    return geometry;
}

std::string format_geometry(int width, int height, int x, int y) {
    return std::to_string(width) + 'x' + std::to_string(height) + '+' + std::to_string(x) + '+' +
           std::to_string(y);
}

}  // namespace quilmere::settings
