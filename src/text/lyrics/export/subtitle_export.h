#pragma once

// A lyric text's pages written as subtitles: ASS karaoke (libass in video tools), SRT and
// WebVTT (the web). Every time comes from the timing model (timing_model.h): one subtitle or cue
// a page, shown from the page's shown time until the time it is shown until.
//
// In every format a line's written text is its text without its tags and without U+FEFF, its end
// trimmed; a line with no text left is not written. A page shown for no time, or without a line
// to write, is left out, and so are its lines; what was left out is counted.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/export/ass_style.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text {

enum class SubtitleFormat : unsigned char { ass, srt, vtt };

// "ass", "srt" or "vtt", in any letter case.
std::optional<SubtitleFormat> subtitle_format_named(std::string_view name);

// What an export did not write.
struct SubtitleCounts {
    std::size_t pages = 0;  // pages of the timing model
    std::size_t lines = 0;  // timed lines: those without text, and those of pages left out
    // Ruby lines: every one in ASS and SRT, which have no place for ruby; in WebVTT those
    // without a base or a reading, or with a range field that is neither empty nor one tag.
    std::size_t ruby = 0;
    friend bool operator==(const SubtitleCounts&, const SubtitleCounts&) = default;
};

// A line that would be written with a time the format cannot write: 10 hours or more in ASS,
// 100 hours or more in SRT and WebVTT. Each written line of such a page is named.
struct LateLine {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first byte
    std::size_t end = 0;    // offset of its line break, or the end of the text
    friend bool operator==(const LateLine&, const LateLine&) = default;
};

struct SubtitleExport {
    std::string text;  // UTF-8 with LF line ends, no byte-order mark; empty when refused
    std::vector<RefusedTimedLine> refused;  // the timing model's refusals
    std::vector<LateLine> too_late;
    std::vector<NotedOffset> notes;  // "[offset:]" headers that moved nothing
    SubtitleCounts left_out;
    bool done() const { return refused.empty() && too_late.empty(); }
    friend bool operator==(const SubtitleExport&, const SubtitleExport&) = default;
};

// The export of a UTF-8 text that has been checked to be well-formed, read in `form`. The style
// counts in ASS only.
SubtitleExport export_subtitles(std::string_view text, SubtitleFormat format, TagForm form,
                                TimingOptions timing = {}, const AssStyle& style = {});

}  // namespace quilmere::text
