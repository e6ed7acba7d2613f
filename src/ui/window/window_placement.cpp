#include "ui/window/window_placement.h"

#include <QEvent>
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

// Offsets counted from the right or bottom edge are meant for the window's outer edge, frame
// included. The frame's size is known only once the window manager has framed the window, so
// the position is corrected then, once.
class EdgeAnchor : public QObject {
  public:
    EdgeAnchor(QWidget& window, bool from_right, bool from_bottom)
        : QObject(&window), window_(window), from_right_(from_right), from_bottom_(from_bottom) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Show)) {
            const QSize frame = window_.frameGeometry().size();
            if (frame != window_.size()) {
                const int extra_width = frame.width() - window_.width();
                const int extra_height = frame.height() - window_.height();
                window_.removeEventFilter(this);
                deleteLater();
                window_.move(window_.x() - (from_right_ ? extra_width : 0),
                             window_.y() - (from_bottom_ ? extra_height : 0));
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    bool from_right_;
    bool from_bottom_;
};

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
            x = std::clamp(x, area.left(),
                           std::max(area.left(), area.right() + 1 - geometry->width));
            y = std::clamp(y, area.top(),
                           std::max(area.top(), area.bottom() + 1 - geometry->height));
        }
    }
    window.move(x, y);
    if (geometry->x_from_right || geometry->y_from_bottom) {
        new EdgeAnchor(window, geometry->x_from_right, geometry->y_from_bottom);
    }
}

}  // namespace quilmere::ui
