#include "export_report.h"

#include <cstddef>

#include "rewrite_report.h"

namespace quilmere::format_tool {

namespace {

std::string format_name(text::SubtitleFormat format) {
    switch (format) {
        case text::SubtitleFormat::ass:
            return "ASS";
        case text::SubtitleFormat::srt:
            return "SRT";
        case text::SubtitleFormat::vtt:
            return "WebVTT";
    }
    return {};
}

std::string reason_text(text::TimingRefusal reason) {
    switch (reason) {
        case text::TimingRefusal::tags_out_of_order:
            return "a tag is earlier than a tag before it";
        case text::TimingRefusal::starts_too_early:
            return "the line starts before the timed line before it";
        case text::TimingRefusal::repeat_line:
            return "a repeat line is sung at several times (expand repeat lines with "
                   "--expand-repeats)";
        case text::TimingRefusal::below_zero:
            return "the [offset:] header moves a time below 00:00";
    }
    return {};
}

std::string count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// One message a line, up to a number, then how many more.
template <class Line, class Reason>
void name_lines(std::vector<std::string>& messages, std::string_view text,
                const std::vector<Line>& lines, std::string_view line_name, Reason&& reason) {
    for (const Line& line : lines) {
        if (messages.size() == MOST_LINES_NAMED) {
            messages.push_back(std::to_string(lines.size() - MOST_LINES_NAMED) +
                               " more refused lines");
            return;
        }
        messages.push_back(std::string(line_name) + " " + std::to_string(line.line + 1) + ": " +
                           reason(line) + ": " +
                           quoted_line(text.substr(line.start, line.end - line.start)));
    }
}

}  // namespace

ExportOutcome export_text(std::string_view text, const Options& options,
                          std::string_view line_name) {
    const text::SubtitleFormat format = *options.export_format;
    const std::string what = "--export " + format_name(format) + ": ";
    text::SubtitleExport exported =
        text::export_subtitles(text, format, options.format.form, options.timing);
    ExportOutcome outcome;
    name_lines(outcome.refusal, text, exported.refused, line_name,
               [](const text::RefusedTimedLine& line) { return reason_text(line.reason); });
    const std::string late =
        format == text::SubtitleFormat::ass
            ? "shown at 10:00:00.00 or later, which ASS cannot write"
            : "shown at 100 hours or later, which " + format_name(format) + " cannot write";
    name_lines(outcome.refusal, text, exported.too_late, line_name,
               [&late](const text::LateLine&) { return late; });
    for (std::string& message : outcome.refusal) {
        message.insert(0, what);
    }
    for (const text::NotedOffset& note : exported.notes) {
        outcome.notes.push_back(
            what + std::string(line_name) + " " + std::to_string(note.line + 1) +
            (note.note == text::OffsetNote::not_a_number
                 ? ": this [offset:] header is no whole number of milliseconds and moves nothing"
                 : ": an earlier [offset:] header holds; this one moves nothing"));
    }
    if (!exported.done()) {
        return outcome;
    }
    const text::SubtitleCounts& left_out = exported.left_out;
    if (left_out.pages > 0 || left_out.lines > 0) {
        outcome.notes.push_back(what + "left out " + count(left_out.pages, "page", "pages") +
                                " (shown for no time, or without a line to write) and " +
                                count(left_out.lines, "timed line", "timed lines") +
                                " (without text, or on a page left out)");
    }
    if (left_out.ruby > 0) {
        outcome.notes.push_back(
            what + "left out " + count(left_out.ruby, "ruby line", "ruby lines") +
            (format == text::SubtitleFormat::vtt
                 ? " (without a base or a reading, or with a range field that is neither empty "
                   "nor one time tag)"
                 : " (" + format_name(format) + " has no place for ruby)"));
    }
    outcome.subtitles = std::move(exported.text);
    return outcome;
}

}  // namespace quilmere::format_tool
