#include "text/lyrics/export/srt_export.h"

#include <string>
#include <utility>
#include <vector>

#include "text/lyrics/export/export_pages.h"
#include "text/lyrics/export/subtitle_times.h"
#include "text/lyrics/export/written_text.h"

namespace quilmere::text {

namespace {

bool shown_for_some_time(Milliseconds from, Milliseconds until) {
    return from < until;
}

}  // namespace

SubtitleExport export_srt(std::string_view text, TagForm form, TimingOptions timing) {
    detail::ExportPlan plan =
        detail::plan_export(text, form, timing, {shown_for_some_time, detail::FIRST_LATE_CUE_TIME});
    SubtitleExport result = std::move(plan.result);
    if (!result.done()) {
        return result;
    }
    result.left_out.ruby = detail::count_ruby_lines(text);
    const TimingModel& model = plan.read.model;
    std::string& out = result.text;
    std::vector<detail::TagAt> tags;
    std::size_t number = 0;
    for (const detail::WrittenPage& written : plan.pages) {
        const TimedPage& page = model.pages[written.page];
        out += std::to_string(++number);
        out += '\n';
        detail::append_cue_time(out, page.shown_from, ',');
        out += " --> ";
        detail::append_cue_time(out, page.shown_until, ',');
        out += '\n';
        for (const std::size_t i : written.lines) {
            const TimedLine& line = model.lines[i];
            detail::read_timed_tags(text, line, form, plan.read.offset, tags);
            const std::size_t end = model.segments[line.first_segment + line.segment_count - 1].end;
            detail::append_written(out, text, line.start, end, tags, detail::Escape::none);
            out += '\n';
        }
        out += '\n';
    }
    return result;
}

}  // namespace quilmere::text
