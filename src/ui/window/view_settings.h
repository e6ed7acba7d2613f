#pragma once

// The user's preferences that settings.json does not hold (which aids are shown, the chart's
// place, the recent files): one QSettings file in the user's configuration folder.

#include <QSettings>
#include <memory>

namespace quilmere::ui {

inline constexpr const char* PAUSE_COLUMN_KEY = "view/pause_column";
inline constexpr const char* PAUSE_CHART_KEY = "view/pause_chart";
inline constexpr const char* PAUSE_CHART_WIDTH_KEY = "view/pause_chart_width";

std::unique_ptr<QSettings> view_settings();

}  // namespace quilmere::ui
