#include "ui/window/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <optional>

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

// The top-left corner nearest `corner` at which a window whose outer size is `outer` lies
// within `area`; one larger than the area keeps its top-left edges on it.
QPoint onto_area(QPoint corner, QSize outer, const QRect& area) {
    return {std::clamp(corner.x(), area.left(),
                       std::max(area.left(), area.right() + 1 - outer.width())),
            std::clamp(corner.y(), area.top(),
                       std::max(area.top(), area.bottom() + 1 - outer.height()))};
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
                QPoint corner(window_.x() - (from_right_ ? extra_width : 0),
                              window_.y() - (from_bottom_ ? extra_height : 0));
                // A window shrunk to its screen would otherwise lose its title bar off the top.
                if (const QScreen* screen = window_.screen()) {
                    corner = onto_area(corner, frame, screen->availableGeometry());
                }
                window_.move(corner);
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    bool from_right_;
    bool from_bottom_;
};

// The size within `area` for a window of `size` whose frame adds `frame`: the size where it
// fits, else as much of it as fits, each way on its own.
QSize fitted_size(QSize size, QSize frame, const QRect& area) {
    return size.boundedTo((area.size() - frame).expandedTo(QSize(1, 1)));
}

// The frame's margins once the window manager has framed the window. The native window knows
// them before the widget does, and while the window is being reparented they can come out
// negative.
std::optional<QMargins> known_frame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return std::nullopt;
    }
    const QMargins margins = handle->frameMargins();
    if (margins.isNull() ||
        std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}) < 0) {
        return std::nullopt;
    }
    return margins;
}

// The frame a window manager adds, or, until it has framed the window, room for a title bar
// and borders, so that the title bar of a window as large as the screen stays on it.
QSize frame_of(const QWidget& window) {
    if (const auto margins = known_frame(window)) {
        return {margins->left() + margins->right(), margins->top() + margins->bottom()};
    }
    constexpr int BORDER = 4;
    return {2 * BORDER, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * BORDER};
}

// Keeps the window within its screen's available area: when it is shown, again once the
// window manager has framed it, and whenever it moves to another screen. The size the window
// then has is the one the settings keep.
class ScreenFit : public QObject {
  public:
    // `saved`: the size asked for; the window has been given the part of it that fits so far.
    ScreenFit(QWidget& window, QSize saved)
        : QObject(&window), window_(window), saved_(saved), placed_(window.size()) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !watching_) {
            if (QWindow* handle = window_.windowHandle()) {
                watching_ = true;
                connect(handle, &QWindow::screenChanged, this,
                        [this] { fit(Pass::screen_changed); });
                handle->installEventFilter(this);
                fit(Pass::shown);
            }
        }
        // The frame comes after the window is shown. Under X11 its extents can arrive while the
        // client area stays put, so the widget sees no move: the native window's own move,
        // resize and expose events tell when it is known, and the window is fitted again.
        if (watching_ && !framed_ && watched == window_.windowHandle() &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Expose) &&
            known_frame(window_)) {
            framed_ = true;
            window_.windowHandle()->removeEventFilter(this);
            fit(Pass::framed);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // When first shown the saved size is fitted again, with the frame if it is known by then,
    // unless the window was resized meanwhile; later the size only shrinks. Until the frame is
    // known a window that had to shrink comes onto the screen whole; on a change of screen the
    // user or the window manager is moving it, so it stays where it is put.
    enum class Pass { shown, framed, screen_changed };
    void fit(Pass pass) {
        const QScreen* screen = window_.screen();
        if (screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        const QSize frame = frame_of(window_);
        const QSize wanted =
            pass == Pass::shown && window_.size() == placed_ ? saved_ : window_.size();
        const QSize size = fitted_size(wanted, frame, area);
        if (size != window_.size()) {
            window_.resize(size);
        }
        if (size != saved_ && pass != Pass::screen_changed) {
            // Placed by the client area: the widget's own idea of its frame can lag behind.
            const auto margins = known_frame(window_);
            const QPoint inset = margins ? QPoint(margins->left(), margins->top()) : QPoint();
            const QPoint corner = margins ? window_.geometry().topLeft() - inset : window_.pos();
            const QPoint placed = onto_area(corner, size + frame, area);
            if (placed != corner && margins) {
                window_.setGeometry(QRect(placed + inset, size));
            } else if (placed != corner) {
                window_.move(placed);
            }
        }
    }

    QWidget& window_;
    QSize saved_;
    QSize placed_;
    bool watching_ = false;
    bool framed_ = false;
};

}  // namespace

void place_window(QWidget& window, std::string_view geometry_text) {
    auto geometry = settings::parse_geometry(geometry_text);
    if (!geometry) {
        geometry = settings::parse_geometry(settings::DEFAULT_GEOMETRY);
    }
    const QSize saved(geometry->width, geometry->height);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!geometry->has_position) {
        const QSize size =
            screen ? fitted_size(saved, frame_of(window), screen->availableGeometry()) : saved;
        window.resize(size);
        new ScreenFit(window, saved);
        return;
    }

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
    // onto the nearest screen, as much of it as fits; one bigger than its screen shrinks to
    // fit and comes onto it whole.
    const QPoint title_point(x + std::min(geometry->width, 100) / 2, y + 10);
    QScreen* target = QGuiApplication::screenAt(title_point);
    const bool on_screen = target != nullptr;
    if (!on_screen) {
        target = nearest_screen(title_point);
    }
    QSize size = saved;
    if (target != nullptr) {
        const QRect area = target->availableGeometry();
        size = fitted_size(saved, frame_of(window), area);
        if (!on_screen || size != saved) {
            const QPoint corner = onto_area({x, y}, size, area);
            x = corner.x();
            y = corner.y();
        }
    }
    window.resize(size);
    window.move(x, y);
    new ScreenFit(window, saved);
    if (geometry->x_from_right || geometry->y_from_bottom) {
        new EdgeAnchor(window, geometry->x_from_right, geometry->y_from_bottom);
    }
}

}  // namespace quilmere::ui
