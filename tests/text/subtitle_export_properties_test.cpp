// Seeded random texts of both forms, exported in each format: every export is UTF-8 that keeps
// the format's promises. SRT and WebVTT cues end after they start and start in order, WebVTT's
// timestamps lie inside their cue and rise; every ASS line's durations add up to its line's end
// less its Start, and no Dialogue ends before its line does.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lyric_generator.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/export/ass_export.h"
#include "text/lyrics/export/subtitle_export.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "timed_texts.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using testdata::LyricGenerator;

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// "HH:MM:SS,mmm" or "HH:MM:SS.mmm" read back; none when it is not one.
std::optional<Milliseconds> cue_time(std::string_view text, char separator) {
    if (text.size() != 12 || text[2] != ':' || text[5] != ':' || text[8] != separator) {
        return std::nullopt;
    }
    Milliseconds fields[4] = {};
    const std::size_t starts[4] = {0, 3, 6, 9};
    const std::size_t sizes[4] = {2, 2, 2, 3};
    for (int k = 0; k < 4; ++k) {
        for (const char c : text.substr(starts[k], sizes[k])) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            fields[k] = fields[k] * 10 + (c - '0');
        }
    }
    if (fields[1] > 59 || fields[2] > 59) {
        return std::nullopt;
    }
    return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 1000 + fields[3];
}

// The cues of an SRT or WebVTT export (after WebVTT's first two lines), as a failure message;
// empty when every promise is kept.
std::string check_cues(std::string_view text, SubtitleFormat format) {
    std::ostringstream fault;
    const bool vtt = format == SubtitleFormat::vtt;
    if (vtt) {
        if (!text.starts_with("WEBVTT\n\n")) {
            return "no WEBVTT line";
        }
        text.remove_prefix(8);
    }
    const std::vector<std::string_view> lines = lines_of(text);
    std::size_t i = 0;
    Milliseconds last_start = -1;
    for (std::size_t cue = 1; i < lines.size(); ++cue) {
        if (!vtt && lines[i++] != std::to_string(cue)) {
            return "cue " + std::to_string(cue) + " misnumbered";
        }
        const std::string_view times = i < lines.size() ? lines[i++] : "";
        const auto from = cue_time(times.substr(0, 12), vtt ? '.' : ',');
        const auto until =
            times.size() == 29 ? cue_time(times.substr(17), vtt ? '.' : ',') : std::nullopt;
        if (!from || !until || times.substr(12, 5) != " --> ") {
            return "cue " + std::to_string(cue) + ": no times: " + std::string(times);
        }
        if (*until <= *from || *from < last_start) {
            fault << "cue " << cue << " at " << times << " out of order; ";
        }
        last_start = *from;
        std::size_t text_lines = 0;
        Milliseconds last_stamp = *from;
        for (; i < lines.size() && !lines[i].empty(); ++i, ++text_lines) {
            const std::string_view line = lines[i];
            if (vtt && line.find("-->") != std::string_view::npos) {
                fault << "cue " << cue << " holds -->; ";
            }
            for (std::size_t at = line.find("<0"); vtt && at != std::string_view::npos;
                 at = line.find("<0", at + 1)) {
                const auto stamp = cue_time(line.substr(at + 1, 12), '.');
                if (!stamp || *stamp <= last_stamp || *stamp >= *until) {
                    fault << "cue " << cue << " timestamp " << line.substr(at, 14) << "; ";
                }
                last_stamp = stamp.value_or(last_stamp);
            }
        }
        if (text_lines == 0 || i == lines.size()) {
            fault << "cue " << cue << " without text or its blank line; ";
        }
        ++i;
    }
    return fault.str();
}

// The sum of the karaoke durations "{\k<n>}" and "{\kf<n>}" of a Dialogue's text.
Milliseconds karaoke_sum(std::string_view text) {
    Milliseconds sum = 0;
    for (std::size_t at = text.find("{\\k"); at != std::string_view::npos;
         at = text.find("{\\k", at + 1)) {
        std::size_t pos = at + 3 + (text[at + 3] == 'f' ? 1 : 0);
        Milliseconds value = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            value = value * 10 + (text[pos] - '0');
        }
        sum += value;
    }
    return sum;
}

Milliseconds centiseconds_of(std::string_view time) {  // "H:MM:SS.cc"
    const auto number = [&](std::size_t from, std::size_t size) {
        return std::stoll(std::string(time.substr(from, size)));
    };
    return ((number(0, 1) * 60 + number(2, 2)) * 60 + number(5, 2)) * 100 + number(8, 2);
}

// The Dialogues of an ASS export against the timing model of its text: the lines with text, in
// order, of every page that is shown for some time once rounded.
std::string check_dialogues(std::string_view text, const TimingModel& model) {
    const std::string header = ass_header({});
    if (!text.starts_with(header)) {
        return "no header";
    }
    const std::vector<std::string_view> dialogues = lines_of(text.substr(header.size()));
    const auto cs = [](Milliseconds ms) { return (ms + 5) / 10; };
    std::vector<const TimedLine*> written;
    for (const TimedPage& page : model.pages) {
        for (const TimedLine& line : model.lines_of(page)) {
            if (line.segment_count > 0 && cs(page.shown_from) < cs(page.shown_until)) {
                written.push_back(&line);
            }
        }
    }
    if (dialogues.size() != written.size()) {
        return "dialogues: " + std::to_string(dialogues.size()) +
               ", lines with text: " + std::to_string(written.size());
    }
    std::ostringstream fault;
    for (std::size_t k = 0; k < dialogues.size(); ++k) {
        const std::string_view d = dialogues[k];
        if (!d.starts_with("Dialogue: 0,") || d.substr(33, 11) != ",Karaoke,,0") {
            return "not a Dialogue: " + std::string(d);
        }
        const Milliseconds start = centiseconds_of(d.substr(12, 10));
        const Milliseconds end = centiseconds_of(d.substr(23, 10));
        const std::size_t text_at = d.find(",,", 44) + 2;
        const Milliseconds line_end = cs(written[k]->until);
        if (start + karaoke_sum(d.substr(text_at)) != line_end) {
            fault << "line " << written[k]->line << ": durations do not add up; ";
        }
        if (end < line_end || start > cs(written[k]->from)) {
            fault << "line " << written[k]->line << ": shown too short; ";
        }
    }
    return fault.str();
}

struct Tally {
    int done = 0;
    int refused = 0;
};

void check_text(const std::u32string& generated, TagForm form, Tally& tally) {
    const std::string text = encode_text(generated, "\n");
    const TimingRead timing = read_timing(text, form);
    for (const SubtitleFormat format :
         {SubtitleFormat::ass, SubtitleFormat::srt, SubtitleFormat::vtt}) {
        SCOPED_TRACE(static_cast<int>(format));
        const SubtitleExport exported = export_subtitles(text, format, form);
        ASSERT_EQ(exported.refused, timing.refused) << checks::describe(generated);
        if (!exported.done()) {
            ASSERT_EQ(exported.text, "");
            ++tally.refused;
            continue;
        }
        ASSERT_TRUE(is_utf8(exported.text));
        const std::string fault = format == SubtitleFormat::ass
                                      ? check_dialogues(exported.text, timing.model)
                                      : check_cues(exported.text, format);
        ASSERT_EQ(fault, "") << checks::describe(generated) << "\n" << exported.text;
        ++tally.done;
    }
}

class RandomExports : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomExports, KeepTheFormatsPromises) {
    LyricGenerator generator(GetParam());
    Tally lrc;
    Tally standard;
    checks::for_each_timed_text(generator, 200, [&](const std::u32string& text, TagForm form) {
        check_text(text, form, form == TagForm::lrc ? lrc : standard);
    });
    // Of 1800 LRC exports and 1200 standard ones, as the seeds give them.
    EXPECT_GT(lrc.done, 500);
    EXPECT_GT(lrc.refused, 300);
    EXPECT_GT(standard.done, 600);
    EXPECT_GT(standard.refused, 300);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomExports, ::testing::Values(1u, 2u, 3u, 20240601u));

}  // namespace
}  // namespace quilmere::text
