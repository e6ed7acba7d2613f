#include "ui/window/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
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

// The size within `area` for a window of `size` whose frame adds `frame`: the size where it
// fits, else as much of it as fits, each way on its own.
QSize fitted_size(QSize size, QSize frame, const QRect& area) {
    return size.boundedTo((area.size() - frame).expandedTo(QSize(1, 1)));
}

// The frame a window manager adds, or, until it has framed the window, room for a title bar
// and borders, so that the title bar of a window as large as the screen stays on it.
QSize frame_of(const QWidget& window) {
    const QSize frame = window.frameGeometry().size() - window.size();
    if (!frame.isNull()) {
        return frame;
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
        if (watched != &window_) {
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::Show && !watching_) {
            if (QWindow* handle = window_.windowHandle()) {
                watching_ = true;
                connect(handle, &QWindow::screenChanged, this,
                        [this] { fit(Pass::screen_changed); });
                fit(Pass::shown);
            }
        }
        // The frame comes after the window is shown; once its size is known, the window is
        // fitted again with it.
        if (watching_ && !framed_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            window_.frameGeometry().size() != window_.size()) {
            framed_ = true;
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
            const QSize outer = size + frame;
            const int x = std::clamp(window_.x(), area.left(),
                                     std::max(area.left(), area.right() + 1 - outer.width()));
            const int y = std::clamp(window_.y(), area.top(),
                                     std::max(area.top(), area.bottom() + 1 - outer.height()));
            if (x != window_.x() || y != window_.y()) {
                window_.move(x, y);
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
            x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
            y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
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
