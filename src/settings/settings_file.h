#pragma once

#include <string>
#include <string_view>

#include "text/lyrics/tags/format_defaults.h"

namespace quilmere::settings {

inline constexpr const char* SETTINGS_FILE = "settings.json";
using text::DEFAULT_LINE_COUNT;
using text::DEFAULT_THRESHOLD;
inline constexpr const char* DEFAULT_GEOMETRY = "1400x900";

// What survives from one run to the next. All three are kept as text, exactly as typed.
struct Settings {
    std::string threshold = DEFAULT_THRESHOLD;
    std::string line_count = DEFAULT_LINE_COUNT;
    std::string window_geometry = DEFAULT_GEOMETRY;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads `path`; any problem (missing, unreadable, not UTF-8, a byte-order mark, not JSON, not
// an object) gives the defaults, a missing member its default.
Settings load_settings(const std::string& path = SETTINGS_FILE);

// The file's exact bytes.
std::string serialize_settings(const Settings& settings, std::string_view line_terminator);

// Writes atomically: on failure the old file stays as it was. Returns false on failure, with
// a short reason for the user (Japanese, UTF-8, one line) in `error` when given. A file that is
// JSON but not ours (not an object, or one holding none of our three members) is another program's:
// it is a failure, and the file is left untouched.
bool save_settings(const Settings& settings, const std::string& path = SETTINGS_FILE,
                   std::string* error = nullptr);

}  // namespace quilmere::settings
