#pragma once

// The view's preferences (which aids are shown, the chart's place), kept with the user's other
// preferences in the configuration folder through QSettings; settings.json is the formatter's.

#include <QSettings>
#include <memory>

namespace quilmere::ui {

inline constexpr const char* PAUSE_COLUMN_KEY = "view/pause_column";
inline constexpr const char* PAUSE_CHART_KEY = "view/pause_chart";
inline constexpr const char* PAUSE_CHART_WIDTH_KEY = "view/pause_chart_width";

std::unique_ptr<QSettings> view_settings();

}  // namespace quilmere::ui
