#include "text/lyrics/export/export_pages.h"

#include <utility>

#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"

namespace quilmere::text::detail {

ExportPlan plan_export(std::string_view text, TagForm form, TimingOptions timing,
                       const PageRules& rules) {
    ExportPlan plan;
    plan.read = read_timing(text, form, timing);
    SubtitleExport& result = plan.result;
    result.notes = plan.read.notes;
    if (!plan.read.done()) {
        result.refused = plan.read.refused;
        return plan;
    }
    const TimingModel& model = plan.read.model;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        const TimedPage& page = model.pages[p];
        WrittenPage written{p, {}};
        if (rules.shown(page.shown_from, page.shown_until)) {
            for (std::size_t i = page.first_line; i < page.first_line + page.line_count; ++i) {
                if (model.lines[i].segment_count > 0) {
                    written.lines.push_back(i);
                }
            }
        }
        result.left_out.lines += page.line_count - written.lines.size();
        if (written.lines.empty()) {
            ++result.left_out.pages;
            continue;
        }
        if (page.shown_until >= rules.first_late_time) {
            for (const std::size_t i : written.lines) {
                const TimedLine& line = model.lines[i];
                result.too_late.push_back({line.line, line.start, line.end});
            }
        }
        plan.pages.push_back(std::move(written));
    }
    if (!result.too_late.empty()) {
        plan.pages.clear();
    }
    return plan;
}

std::size_t count_ruby_lines(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = find_line_break(text, pos);
        count += is_ruby_line(text.substr(pos, end - pos)) ? 1 : 0;
        pos = end < text.size() ? end + line_break_length(text, end) : end;
    }
    return count;
}

}  // namespace quilmere::text::detail
