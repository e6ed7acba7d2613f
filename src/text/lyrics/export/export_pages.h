#pragma once

// Internal to the text core. Which pages and lines of a text's timing an export writes, once
// for every format: the timing read, the pages left out, the lines without text, the times the
// format cannot write.

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/lyrics/export/subtitle_export.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text::detail {

// What a format asks of a page's shown times.
struct PageRules {
    // Whether a page shown from..until (from <= until) is shown for some time in the format.
    bool (*shown)(Milliseconds from, Milliseconds until);
    Milliseconds first_late_time;  // a page shown until this or later refuses the export
};

struct WrittenPage {
    std::size_t page = 0;            // index into TimingModel::pages
    std::vector<std::size_t> lines;  // indices into TimingModel::lines, each with text
};

struct ExportPlan {
    TimingRead read;
    std::vector<WrittenPage> pages;  // empty when refused
    SubtitleExport result;           // the refusals, notes and counts; its text still empty
};

// Reads the timing of `text` and picks what to write.
ExportPlan plan_export(std::string_view text, TagForm form, TimingOptions timing,
                       const PageRules& rules);

// How many ruby lines the text holds.
std::size_t count_ruby_lines(std::string_view text);

}  // namespace quilmere::text::detail
