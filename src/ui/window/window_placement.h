#pragma once

#include <string_view>

class QWidget;

namespace quilmere::ui {

// Sizes and places a top-level window by an X11 geometry string ("WxH", "WxH+X+Y", "WxH-X-Y").
// The size is the client area, the position the frame's top-left corner, which is what
// MainWindow::geometry_string() writes back. A string that cannot be used gives the default
// size; a position on no screen moves the window onto the nearest one.
void place_window(QWidget& window, std::string_view geometry);

}  // namespace quilmere::ui
