#pragma once

// The user's preferences that settings.json does not hold (which aids are shown, the chart's
// place, the recent files, the tag form and its choices, balanced pages, the shortest page, the
// karaoke screen's colours and font): one QSettings file in the user's configuration folder.

#include <QSettings>
#include <memory>

namespace quilmere::ui {

inline constexpr const char* PAUSE_COLUMN_KEY = "view/pause_column";
inline constexpr const char* PAUSE_CHART_KEY = "view/pause_chart";
inline constexpr const char* PAUSE_CHART_WIDTH_KEY = "view/pause_chart_width";
inline constexpr const char* TAG_FORM_KEY = "tags/form";  // "standard" or "lrc"
inline constexpr const char* TIMED_BREAKS_KEY = "tags/timed_breaks";
inline constexpr const char* EXPAND_REPEATS_KEY = "tags/expand_repeats";
inline constexpr const char* BALANCE_PAGES_KEY = "format/balance_pages";
inline constexpr const char* AT_LINES_APART_KEY = "format/at_lines_apart";
inline constexpr const char* TIMELINE_KEY = "view/timeline";
inline constexpr const char* FOLLOW_POSITION_KEY = "play/follow_position";
inline constexpr const char* MIN_PAGE_KEY = "check/min_page";          // "mm:ss:SS", as typed
inline constexpr const char* KARAOKE_SUNG_KEY = "karaoke/sung_color";  // "#rrggbb"
inline constexpr const char* KARAOKE_UNSUNG_KEY = "karaoke/unsung_color";
inline constexpr const char* KARAOKE_FONT_KEY = "karaoke/font_family";

std::unique_ptr<QSettings> view_settings();

}  // namespace quilmere::ui
