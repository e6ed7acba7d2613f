#include "text/lyrics/export/ass_export.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "text/lyrics/export/export_pages.h"
#include "text/lyrics/export/subtitle_times.h"
#include "text/lyrics/export/written_text.h"

namespace quilmere::text {

namespace {

using detail::round_to_centiseconds;

bool shown_for_some_time(Milliseconds from, Milliseconds until) {
    return round_to_centiseconds(from) < round_to_centiseconds(until);
}

void append_colour(std::string& out, const AssColour& colour) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += "&H";
    for (const std::uint8_t byte : {colour.transparency, colour.blue, colour.green, colour.red}) {
        out += HEX[byte >> 4];
        out += HEX[byte & 0xF];
    }
}

void append_karaoke(std::string& out, std::string_view tag, Milliseconds centiseconds) {
    out += "{\\";
    out += tag;
    out += std::to_string(centiseconds);
    out += '}';
}

// Writes the Dialogue lines of one page.
class DialogueWriter {
  public:
    DialogueWriter(std::string_view text, const detail::ExportPlan& plan, TagForm form,
                   std::string& out)
        : text_(text), plan_(plan), form_(form), out_(out) {}

    void write(const detail::WrittenPage& written) {
        const TimedPage& page = plan_.read.model.pages[written.page];
        const Milliseconds start = round_to_centiseconds(page.shown_from);
        std::string times;
        detail::append_ass_time(times, start);
        times += ',';
        detail::append_ass_time(times, round_to_centiseconds(page.shown_until));
        for (std::size_t k = 0; k < written.lines.size(); ++k) {
            out_ += "Dialogue: 0,";
            out_ += times;
            out_ += ",Karaoke,,0,0,";
            out_ += std::to_string(60 + 120 * (written.lines.size() - 1 - k));
            out_ += ",,";
            line(plan_.read.model.lines[written.lines[k]], start);
            out_ += '\n';
        }
    }

  private:
    void line(const TimedLine& line, Milliseconds start) {
        detail::read_timed_tags(text_, line, form_, plan_.read.offset, tags_);
        const auto segments = plan_.read.model.segments_of(line);
        const Milliseconds lead_in = round_to_centiseconds(segments.front().from) - start;
        if (lead_in > 0) {
            append_karaoke(out_, "k", lead_in);
        }
        std::size_t pos = line.start;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            const TimedSegment& segment = segments[k];
            append(pos, segment.start);
            const Milliseconds from = round_to_centiseconds(segment.from);
            if (k + 1 == segments.size()) {
                append_karaoke(out_, "kf", round_to_centiseconds(line.until) - from);
                append(segment.start, segment.end);
                break;
            }
            // The tag that ends the segment's piece; the next segment starts at it or later.
            const auto closing = std::lower_bound(
                tags_.begin(), tags_.end(), segment.end,
                [](const detail::TagAt& tag, std::size_t at) { return tag.start < at; });
            const Milliseconds next = round_to_centiseconds(segments[k + 1].from);
            if (closing == tags_.end() || closing->value >= segments[k + 1].from) {
                append_karaoke(out_, "kf", next - from);
                append(segment.start, segment.end);
                pos = segment.end;
                continue;
            }
            // A pause in the wipe, over the white space up to the next segment.
            const Milliseconds pause = round_to_centiseconds(closing->value);
            append_karaoke(out_, "kf", pause - from);
            append(segment.start, closing->start);
            if (next > pause) {
                append_karaoke(out_, "k", next - pause);
            }
            pos = closing->start;
        }
    }

    void append(std::size_t from, std::size_t to) {
        detail::append_written(out_, text_, from, to, tags_, detail::Escape::ass);
    }

    std::string_view text_;
    const detail::ExportPlan& plan_;
    TagForm form_;
    std::string& out_;
    std::vector<detail::TagAt> tags_;
};

}  // namespace

std::string ass_header(const AssStyle& style) {
    std::string font = style.font;
    std::replace_if(
        font.begin(), font.end(), [](char c) { return c == ',' || c == '\n' || c == '\r'; }, ' ');
    std::string out =
        "[Script Info]\n"
        "ScriptType: v4.00+\n"
        "PlayResX: 1920\n"
        "PlayResY: 1080\n"
        "WrapStyle: 2\n"
        "ScaledBorderAndShadow: yes\n"
        "\n"
        "[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
        "Style: Karaoke,";
    out += font;
    out += ',';
    out += std::to_string(style.font_size);
    for (const AssColour* colour : {&style.sung, &style.unsung, &style.outline, &style.shadow}) {
        out += ',';
        append_colour(out, *colour);
    }
    out +=
        ",-1,0,0,0,100,100,0,0,1,4,0,2,60,60,60,1\n"
        "\n"
        "[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    return out;
}

SubtitleExport export_ass(std::string_view text, TagForm form, TimingOptions timing,
                          const AssStyle& style) {
    detail::ExportPlan plan =
        detail::plan_export(text, form, timing, {shown_for_some_time, detail::FIRST_LATE_ASS_TIME});
    SubtitleExport result = std::move(plan.result);
    if (!result.done()) {
        return result;
    }
    result.left_out.ruby = detail::count_ruby_lines(text);
    result.text = ass_header(style);
    DialogueWriter writer(text, plan, form, result.text);
    for (const detail::WrittenPage& written : plan.pages) {
        writer.write(written);
    }
    return result;
}

}  // namespace quilmere::text
