#include "text/lyrics/export/vtt_export.h"

#include <string>
#include <utility>
#include <vector>

#include "text/lyrics/export/export_pages.h"
#include "text/lyrics/export/ruby_places.h"
#include "text/lyrics/export/subtitle_times.h"
#include "text/lyrics/export/written_text.h"

namespace quilmere::text {

namespace {

using detail::Escape;

bool shown_for_some_time(Milliseconds from, Milliseconds until) {
    return from < until;
}

// Writes one page's lines as the text of its cue.
class CueWriter {
  public:
    CueWriter(std::string_view text, const detail::ExportPlan& plan, TagForm form,
              const detail::RubyPlaces& rubies, std::string& out)
        : text_(text), plan_(plan), form_(form), rubies_(rubies), out_(out) {}

    void write(const detail::WrittenPage& written) {
        const TimedPage& page = plan_.read.model.pages[written.page];
        detail::append_cue_time(out_, page.shown_from, '.');
        out_ += " --> ";
        detail::append_cue_time(out_, page.shown_until, '.');
        out_ += '\n';
        Milliseconds last_timestamp = page.shown_from;
        for (const std::size_t i : written.lines) {
            const TimedLine& line = plan_.read.model.lines[i];
            detail::read_timed_tags(text_, line, form_, plan_.read.offset, tags_);
            std::size_t pos = line.start;
            for (const TimedSegment& segment : plan_.read.model.segments_of(line)) {
                append(pos, segment.start);
                if (segment.from > last_timestamp && segment.from < page.shown_until) {
                    out_ += '<';
                    detail::append_cue_time(out_, segment.from, '.');
                    out_ += '>';
                    last_timestamp = segment.from;
                }
                pos = segment.start;
                rubies_.find(text_, segment, places_);
                for (const detail::RubyPlace& place : places_) {
                    append(pos, place.start);
                    out_ += "<ruby>";
                    append(place.start, place.end);
                    out_ += "<rt>";
                    out_ += rubies_.reading(place);
                    out_ += "</rt></ruby>";
                    pos = place.end;
                }
                append(pos, segment.end);
                pos = segment.end;
            }
            out_ += '\n';
        }
        out_ += '\n';
    }

  private:
    void append(std::size_t from, std::size_t to) {
        detail::append_written(out_, text_, from, to, tags_, Escape::vtt);
    }

    std::string_view text_;
    const detail::ExportPlan& plan_;
    TagForm form_;
    const detail::RubyPlaces& rubies_;
    std::string& out_;
    std::vector<detail::TagAt> tags_;
    std::vector<detail::RubyPlace> places_;
};

}  // namespace

SubtitleExport export_vtt(std::string_view text, TagForm form, TimingOptions timing) {
    detail::ExportPlan plan =
        detail::plan_export(text, form, timing, {shown_for_some_time, detail::FIRST_LATE_CUE_TIME});
    SubtitleExport result = std::move(plan.result);
    if (!result.done()) {
        return result;
    }
    const detail::RubyPlaces rubies(text, form, plan.read.offset);
    result.left_out.ruby = rubies.ignored();
    result.text = "WEBVTT\n\n";
    CueWriter writer(text, plan, form, rubies, result.text);
    for (const detail::WrittenPage& written : plan.pages) {
        writer.write(written);
    }
    return result;
}

}  // namespace quilmere::text
