#include "text/lyrics/export/subtitle_export.h"

#include <algorithm>

#include "text/lyrics/export/ass_export.h"
#include "text/lyrics/export/srt_export.h"
#include "text/lyrics/export/vtt_export.h"

namespace quilmere::text {

std::optional<SubtitleFormat> subtitle_format_named(std::string_view name) {
    const auto is = [name](std::string_view lower) {
        return std::equal(name.begin(), name.end(), lower.begin(), lower.end(), [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
        });
    };
    if (is("ass")) {
        return SubtitleFormat::ass;
    }
    if (is("srt")) {
        return SubtitleFormat::srt;
    }
    if (is("vtt")) {
        return SubtitleFormat::vtt;
    }
    return std::nullopt;
}

SubtitleExport export_subtitles(std::string_view text, SubtitleFormat format, TagForm form,
                                TimingOptions timing, const AssStyle& style) {
    switch (format) {
        case SubtitleFormat::ass:
            return export_ass(text, form, timing, style);
        case SubtitleFormat::srt:
            return export_srt(text, form, timing);
        case SubtitleFormat::vtt:
            return export_vtt(text, form, timing);
    }
    return {};
}

}  // namespace quilmere::text
