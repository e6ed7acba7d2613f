/*
 * Sizes a window from a geometry text and, if the text gives a position, moves it there. Text that
 * does not parse gives way to DEFAULT_GEOMETRY, which therefore has to parse. Offsets from the
 * right or bottom edge become desktop coordinates first, because the search for a screen under the
 * title bar, and the pull onto the nearest screen when there is none, work on the final x and y.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "settings/settings_file.h"
#include "settings/window_geometry.h"

namespace quilmere::ui {

namespace {

// The screen whose area lies nearest to `point`.
QScreen* nearest_screen(const QPoint& point) {
    QScreen* best = QGuiApplication::primaryScreen();
    long long best_distance = std::numeric_limits<long long>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // Between the two edges both differences are at most 0 and the 0 wins. For an area from 0
        // to 1919 and a point at 2000, dx is 81.
        const long long dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
        const long long dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
        const long long distance = dx * dx + dy * dy;
        if (distance < best_distance) {
            best_distance = distance;
            best = screen;
        }
    }
    return best;
}

}  // namespace

void place_window(QWidget& window, std::string_view geometry_text) {
    auto geometry = settings::parse_geometry(geometry_text);
    if (!geometry) {
        geometry = settings::parse_geometry(settings::DEFAULT_GEOMETRY);
    }
    window.resize(geometry->width, geometry->height);
    if (!geometry->has_position) {
        return;
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 0, 0);
    int x = geometry->x;
    int y = geometry->y;
    if (geometry->x_from_right) {
        // right() is the last column inside the rectangle, hence the + 1. With columns 0 to 1919,
        // an offset of 5 and a width of 800, x is 1920 - 5 - 800 = 1115.
        x = desktop.right() + 1 - geometry->x - geometry->width;
    }
    if (geometry->y_from_bottom) {
        y = desktop.bottom() + 1 - geometry->y - geometry->height;
    }

    // A window whose title bar would be on no screen (a monitor since unplugged) comes back
    // onto the nearest screen, as much of it as fits.
    const QPoint title_point(x + std::min(geometry->width, 100) / 2, y + 10);
    if (QGuiApplication::screenAt(title_point) == nullptr) {
        if (QScreen* nearest = nearest_screen(title_point)) {
            const QRect area = nearest->availableGeometry();
            // std::clamp needs an upper bound no lower than the lower one. The inner max keeps
            // that for a window wider than the area, which then starts at the left edge.
            x = std::clamp(x, area.left(),
                           std::max(area.left(), area.right() + 1 - geometry->width));
            y = std::clamp(y, area.top(),
                           std::max(area.top(), area.bottom() + 1 - geometry->height));
        }
    }
    window.move(x, y);
}

}  // namespace quilmere::ui
