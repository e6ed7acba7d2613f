#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format_options.h"
#include "text/lyrics/export/subtitle_export.h"

namespace quilmere::format_tool {

// --export: the subtitles of a whole text, or why there are none, as lines for standard error.
struct ExportOutcome {
    std::string subtitles;             // UTF-8 with LF line ends; empty when refused
    std::vector<std::string> refusal;  // each refused line named; empty when done
    std::vector<std::string> notes;  // what was left out, the [offset:] headers that moved nothing
};

// The export of `text` (the formatted text, or the input as it is with --keep-pages) in the
// format and with the lead that `options` ask for. `line_name` says what the line numbers
// count, such as "line" or "output line".
ExportOutcome export_text(std::string_view text, const Options& options,
                          std::string_view line_name);

}  // namespace quilmere::format_tool
