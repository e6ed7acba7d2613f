// The subtitle exports rule by rule: the worked example of the README byte for byte, then a table
// of cases for each rule (the lead and the countdown, the ends, rounding, pauses in the wipe,
// escaping, what is left out, ruby in WebVTT), the refusals and the latest times each format
// writes.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "text/lyrics/export/ass_export.h"
#include "text/lyrics/export/subtitle_export.h"
#include "text/lyrics/formatting/format_request.h"

namespace quilmere::text {
namespace {

constexpr TagForm STD = TagForm::standard;
constexpr TagForm LRC = TagForm::lrc;
constexpr SubtitleFormat ASS = SubtitleFormat::ass;
constexpr SubtitleFormat SRT = SubtitleFormat::srt;
constexpr SubtitleFormat VTT = SubtitleFormat::vtt;

const std::string ASS_HEADER =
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
    "Style: Karaoke,Noto Sans CJK JP,80,&H00FF8000,&H00FFFFFF,&H00000000,&H80000000,-1,0,0,0,100,"
    "100,0,0,1,4,0,2,60,60,60,1\n"
    "\n"
    "[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

TEST(SubtitleExport, WorkedExample) {
    const std::string song =
        "[00:01:00]夜[00:01:50]空[00:02:00]に[00:02:40]\n"
        "[00:02:60]星[00:03:00]が[00:03:50]\n"
        "[00:06:00]ひとつ[00:07:00]\n";
    const std::string formatted =
        format_text_utf8(song, FormatRequest{.threshold = 210, .line_count = 2});
    EXPECT_EQ(formatted,
              "[00:01:00]夜[00:01:50]空[00:02:00]に[00:02:40]\n"
              "[00:02:60]星[00:03:00]が[00:03:50]\n"
              "\n"
              "[00:06:00]ひとつ[00:07:00]");
    EXPECT_EQ(export_subtitles(formatted, SRT, STD).text,
              "1\n"
              "00:00:00,000 --> 00:00:03,500\n"
              "夜空に\n"
              "星が\n"
              "\n"
              "2\n"
              "00:00:05,000 --> 00:00:07,000\n"
              "ひとつ\n"
              "\n");
    EXPECT_EQ(export_subtitles(formatted, VTT, STD).text,
              "WEBVTT\n"
              "\n"
              "00:00:00.000 --> 00:00:03.500\n"
              "<00:00:01.000>夜<00:00:01.500>空<00:00:02.000>に\n"
              "<00:00:02.600>星<00:00:03.000>が\n"
              "\n"
              "00:00:05.000 --> 00:00:07.000\n"
              "<00:00:06.000>ひとつ\n"
              "\n");
    EXPECT_EQ(
        export_subtitles(formatted, ASS, STD).text,
        ASS_HEADER +
            "Dialogue: 0,0:00:00.00,0:00:03.50,Karaoke,,0,0,180,,"
            "{\\k100}{\\kf50}夜{\\kf50}空{\\kf40}に\n"
            "Dialogue: 0,0:00:00.00,0:00:03.50,Karaoke,,0,0,60,,{\\k260}{\\kf40}星{\\kf50}が\n"
            "Dialogue: 0,0:00:05.00,0:00:07.00,Karaoke,,0,0,60,,{\\k100}{\\kf100}ひとつ\n");
}

TEST(SubtitleExport, TheStyleLineCarriesTheStyle) {
    AssStyle style;
    style.font = "Screen, Font\nJP";
    style.font_size = 64;
    style.sung = {0x12, 0x34, 0x56, 0x00};
    style.unsung = {0xAB, 0xCD, 0xEF, 0x10};
    style.outline = {0x01, 0x02, 0x03, 0x04};
    style.shadow = {0xFF, 0x00, 0x7F, 0xC0};
    const std::string header = ass_header(style);
    EXPECT_NE(header.find("\nStyle: Karaoke,Screen  Font JP,64,&H00563412,&H10EFCDAB,&H04030201,"
                          "&HC07F00FF,-1,0,0,0,100,100,0,0,1,4,0,2,60,60,60,1\n"),
              std::string::npos)
        << header;
    EXPECT_EQ(ass_header({}), ASS_HEADER);
    EXPECT_EQ(export_subtitles("[00:01:00]A[00:02:00]", ASS, STD, {}, style).text.substr(0, 200),
              header.substr(0, 200));
}

struct ExportCase {
    const char* name;
    TagForm form;
    std::string text;
    SubtitleFormat format;
    std::string written;  // SRT and WebVTT whole; ASS after the header
    SubtitleCounts left_out = {};
    Milliseconds lead = DEFAULT_LEAD;
};

void PrintTo(const ExportCase& c, std::ostream* out) {
    *out << c.name;
}

class Exports : public ::testing::TestWithParam<ExportCase> {};

TEST_P(Exports, WriteTheCase) {
    const ExportCase& c = GetParam();
    const SubtitleExport exported = export_subtitles(c.text, c.format, c.form, {c.lead});
    ASSERT_TRUE(exported.done());
    std::string written = exported.text;
    if (c.format == ASS) {
        ASSERT_EQ(written.substr(0, ASS_HEADER.size()), ASS_HEADER);
        written.erase(0, ASS_HEADER.size());
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(exported.left_out, c.left_out);
}

// One Dialogue of a page shown from 0.00, at the bottom.
std::string dialogue(const std::string& end, const std::string& text) {
    return "Dialogue: 0,0:00:00.00," + end + ",Karaoke,,0,0,60,," + text + "\n";
}

// One WebVTT cue after the file's first lines.
std::string vtt(const std::string& times, const std::string& lines) {
    return "WEBVTT\n\n" + times + "\n" + lines + "\n\n";
}

const ExportCase LEAD_CASES[] = {
    {"a lead of 0 shows the page at its first line",
     STD,
     "[00:01:00]A[00:02:00]",
     SRT,
     "1\n00:00:01,000 --> 00:00:02,000\nA\n\n",
     {},
     0},
    {"the lead is held at 0", STD, "[00:00:50]A[00:01:00]", SRT,
     "1\n00:00:00,000 --> 00:00:01,000\nA\n\n"},
    {"a countdown after a gap of 3 s", STD, "[00:05:00]A[00:06:00]", SRT,
     "1\n00:00:02,000 --> 00:00:06,000\nA\n\n"},
    {"a lead longer than the countdown",
     STD,
     "[00:04:00]A[00:05:00]",
     SRT,
     "1\n00:00:00,500 --> 00:00:05,000\nA\n\n",
     {},
     3500},
    {"the lead held back by the page before", STD, "[00:01:00]A[00:03:00]\n\n[00:03:50]B[00:04:00]",
     SRT, "1\n00:00:00,000 --> 00:00:03,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n"},
};
INSTANTIATE_TEST_SUITE_P(Lead, Exports, ::testing::ValuesIn(LEAD_CASES));

const ExportCase END_CASES[] = {
    {"a line without an end tag runs to the next line, the last one 3 s", STD,
     "[00:01:00]A\n[00:03:00]B", ASS,
     "Dialogue: 0,0:00:00.00,0:00:06.00,Karaoke,,0,0,180,,{\\k100}{\\kf200}A\n" +
         dialogue("0:00:06.00", "{\\k300}{\\kf300}B")},
    {"held at most 5 s after its last tag", STD, "[00:01:00]A\n[00:09:00]B", ASS,
     "Dialogue: 0,0:00:00.00,0:00:12.00,Karaoke,,0,0,180,,{\\k100}{\\kf500}A\n" +
         dialogue("0:00:12.00", "{\\k900}{\\kf300}B")},
    {"an LRC empty timed line ends the line before it", LRC,
     "[00:01.00]A\n[00:02.50]\n[00:04.00]B<00:05.00>", ASS,
     "Dialogue: 0,0:00:00.00,0:00:05.00,Karaoke,,0,0,180,,{\\k100}{\\kf150}A\n" +
         dialogue("0:00:05.00", "{\\k400}{\\kf100}B")},
    {"margins count the written lines below",
     STD,
     "[00:01:00]A[00:02:00]\n[00:02:00]\n[00:03:00]C[00:04:00]\n[00:04:00]D[00:05:00]",
     ASS,
     "Dialogue: 0,0:00:00.00,0:00:05.00,Karaoke,,0,0,300,,{\\k100}{\\kf100}A\n"
     "Dialogue: 0,0:00:00.00,0:00:05.00,Karaoke,,0,0,180,,{\\k300}{\\kf100}C\n" +
         dialogue("0:00:05.00", "{\\k400}{\\kf100}D"),
     {0, 1, 0}},
};
INSTANTIATE_TEST_SUITE_P(Ends, Exports, ::testing::ValuesIn(END_CASES));

const ExportCase ROUNDING_CASES[] = {
    {"durations of rounded times add up", LRC, "[00:01.005]あ<00:01.514>い<00:02.995>", ASS,
     "Dialogue: 0,0:00:00.01,0:00:03.00,Karaoke,,0,0,60,,{\\k100}{\\kf50}あ{\\kf149}い\n"},
    {"halves round up, a lead-in of 0 is not written",
     LRC,
     "[00:01.015]A<00:01.025>B<00:01.035>",
     ASS,
     "Dialogue: 0,0:00:01.02,0:00:01.04,Karaoke,,0,0,60,,{\\kf1}A{\\kf1}B\n",
     {},
     0},
    {"SRT and WebVTT keep the milliseconds", LRC, "[00:01.005]A<00:01.514>", VTT,
     vtt("00:00:00.005 --> 00:00:01.514", "<00:00:01.005>A")},
};
INSTANTIATE_TEST_SUITE_P(Rounding, Exports, ::testing::ValuesIn(ROUNDING_CASES));

const ExportCase WIPE_CASES[] = {
    {"a pause between words", STD, "[00:01:00]A[00:02:00] [00:03:00]B[00:04:00]", ASS,
     dialogue("0:00:04.00", "{\\k100}{\\kf100}A{\\k100} {\\kf100}B")},
    {"white space before the first word joins the lead-in", STD, "[00:01:00] [00:02:00]A[00:03:00]",
     ASS, dialogue("0:00:03.00", "{\\k200} {\\kf100}A")},
    {"a pause of 0 is not written", STD, "[00:01:00]A[00:02:00] [00:02:00]B[00:03:00]", ASS,
     dialogue("0:00:03.00", "{\\k100}{\\kf100}A {\\kf100}B")},
    {"text before the first tag is sung at the line's start", STD, "A[00:01:00]B[00:02:00]", ASS,
     dialogue("0:00:02.00", "{\\k100}{\\kf0}A{\\kf100}B")},
    {"white space in a word's piece stays with it", STD,
     "[00:01:00]Hello [00:02:00]world[00:03:00]", ASS,
     dialogue("0:00:03.00", "{\\k100}{\\kf100}Hello {\\kf100}world")},
    {"the offset moves the pauses too", LRC,
     "[offset:+500]\n[00:02.00]A<00:03.00> <00:04.00>B<00:05.00>", ASS,
     "Dialogue: 0,0:00:00.50,0:00:04.50,Karaoke,,0,0,60,,{\\k100}{\\kf100}A{\\k100} {\\kf100}B\n"},
    {"no timestamp at the cue's start, none twice for one time",
     STD,
     "[00:01:00]A[00:02:00]B[00:02:00]C[00:03:00]\n[00:03:00]D[00:04:00]",
     VTT,
     vtt("00:00:01.000 --> 00:00:04.000", "A<00:00:02.000>BC\n<00:00:03.000>D"),
     {},
     0},
    {"no timestamp at the cue's end", STD, "[00:01:00]A[00:02:00]B[00:02:00]", VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000>AB")},
    {"a timestamp after the white space before its word", STD, "[00:01:00]Hello [00:02:00]world",
     VTT, vtt("00:00:00.000 --> 00:00:05.000", "<00:00:01.000>Hello <00:00:02.000>world")},
    {"LRC word tags are timestamps", LRC, "[00:01.00]A<00:01.50>B<00:02.00>", VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000>A<00:00:01.500>B")},
};
INSTANTIATE_TEST_SUITE_P(Wipe, Exports, ::testing::ValuesIn(WIPE_CASES));

const ExportCase TEXT_CASES[] = {
    {"WebVTT escapes &, < and >", STD, "[00:01:00]a<b>&c-->d[00:02:00]", VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000>a&lt;b&gt;&amp;c--&gt;d")},
    {"ASS escapes braces and backslashes", STD, "[00:01:00]{a}\\N[00:02:00]", ASS,
     dialogue("0:00:02.00", "{\\k100}{\\kf100}\\{a\\}\\\xE2\x81\xA0N")},
    {"SRT writes the text as it is", STD, "[00:01:00]a<b>&{c}\\[00:02:00]", SRT,
     "1\n00:00:00,000 --> 00:00:02,000\na<b>&{c}\\\n\n"},
    {"byte-order marks left out, the end trimmed, the start kept", STD,
     "\xEF\xBB\xBF  [00:01:00]A\xEF\xBB\xBF"
     "B \xE3\x80\x80[00:02:00]  \t",
     SRT, "1\n00:00:00,000 --> 00:00:02,000\n  AB\n\n"},
};
INSTANTIATE_TEST_SUITE_P(Text, Exports, ::testing::ValuesIn(TEXT_CASES));

const ExportCase LEFT_OUT_CASES[] = {
    {"a timed line without text",
     STD,
     "[00:01:00]\n[00:02:00]A[00:03:00]",
     SRT,
     "1\n00:00:00,000 --> 00:00:03,000\nA\n\n",
     {0, 1, 0}},
    {"a page shown for no time",
     STD,
     "[00:01:00]A[00:05:00]\n\n[00:05:00]B[00:05:00]",
     SRT,
     "1\n00:00:00,000 --> 00:00:05,000\nA\n\n",
     {1, 1, 0}},
    {"a page without a line to write; cues numbered as written",
     STD,
     "[00:01:00] \n\n[00:02:00]A[00:03:00]",
     SRT,
     "1\n00:00:02,000 --> 00:00:03,000\nA\n\n",
     {1, 1, 0}},
    {"SRT writes a page shown for 4 ms", LRC, "[00:01.000]A<00:05.000>\n\n[00:05.000]B<00:05.004>",
     SRT, "1\n00:00:00,000 --> 00:00:05,000\nA\n\n2\n00:00:05,000 --> 00:00:05,004\nB\n\n"},
    {"ASS leaves it out: its Start and End round alike",
     LRC,
     "[00:01.000]A<00:05.000>\n\n[00:05.000]B<00:05.004>",
     ASS,
     dialogue("0:00:05.00", "{\\k100}{\\kf400}A"),
     {1, 1, 0}},
    {"every ruby line is left out of SRT",
     STD,
     "@Ruby1=星,ほし\n@Ruby2=x\n[00:01:00]星[00:02:00]",
     SRT,
     "1\n00:00:00,000 --> 00:00:02,000\n星\n\n",
     {0, 0, 2}},
    {"and of ASS",
     STD,
     "@Ruby1=星,ほし\n[00:01:00]星[00:02:00]",
     ASS,
     dialogue("0:00:02.00", "{\\k100}{\\kf100}星"),
     {0, 0, 1}},
    {"no pages: only the file's first lines", STD, "A\n@Ruby1=星,ほし\n", VTT, "WEBVTT\n\n"},
};
INSTANTIATE_TEST_SUITE_P(LeftOut, Exports, ::testing::ValuesIn(LEFT_OUT_CASES));

const ExportCase RUBY_CASES[] = {
    {"ruby on its base", STD, "@Ruby1=星,ほし\n[00:01:00]星が[00:02:00]", VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000><ruby>星<rt>ほし</rt></ruby>が")},
    {"from its first time on", STD,
     "@Ruby1=星,ほし,[00:02:00],\n[00:01:00]星[00:02:00]星[00:03:00]", VTT,
     vtt("00:00:00.000 --> 00:00:03.000",
         "<00:00:01.000>星<00:00:02.000><ruby>星<rt>ほし</rt></ruby>")},
    {"until its second time, not at it", STD,
     "@Ruby1=星,ほし,,[00:02:00]\n[00:01:00]星[00:02:00]星[00:03:00]", VTT,
     vtt("00:00:00.000 --> 00:00:03.000",
         "<00:00:01.000><ruby>星<rt>ほし</rt></ruby><00:00:02.000>星")},
    {"the first ruby line wins, each occurrence gets one", STD,
     "@Ruby1=星空,ほしぞら\n@Ruby2=空,そら\n[00:01:00]星空の空[00:02:00]", VTT,
     vtt("00:00:00.000 --> 00:00:02.000",
         "<00:00:01.000><ruby>星空<rt>ほしぞら</rt></ruby>の<ruby>空<rt>そら</rt></ruby>")},
    {"a base across two segments gets none", STD,
     "@Ruby1=夜空,よぞら\n[00:01:00]夜[00:01:50]空[00:02:00]", VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000>夜<00:00:01.500>空")},
    {"the reading without its tags, both escaped", STD,
     "@Ruby1=&,a[00:00:50]n<d\n[00:01:00]&[00:02:00]", VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000><ruby>&amp;<rt>an&lt;d</rt></ruby>")},
    {"ruby lines that cannot apply are ignored and counted",
     STD,
     "@Ruby1=,x\n@Ruby2=星\n@Ruby3=星,ほし,soon\n@Ruby4=星,ほし,[00:01:00][00:02:00]\n"
     "@Ruby5=星,[00:00:10]\n[00:01:00]星[00:02:00]",
     VTT,
     vtt("00:00:00.000 --> 00:00:02.000", "<00:00:01.000>星"),
     {0, 0, 5}},
    {"the offset moves the ranges with the song", LRC,
     "[offset:+500]\n@Ruby1=星,ほし,<00:02.00>,\n[00:02.00]星<00:02.50>星<00:03.00>", VTT,
     vtt("00:00:00.500 --> 00:00:02.500",
         "<00:00:01.500><ruby>星<rt>ほし</rt></ruby><00:00:02.000><ruby>星<rt>ほし</rt></ruby>")},
};
INSTANTIATE_TEST_SUITE_P(Ruby, Exports, ::testing::ValuesIn(RUBY_CASES));

TEST(SubtitleExport, FormatNames) {
    EXPECT_EQ(subtitle_format_named("ass"), ASS);
    EXPECT_EQ(subtitle_format_named("SRT"), SRT);
    EXPECT_EQ(subtitle_format_named("VtT"), VTT);
    for (const char* name : {"", "webvtt", "as", "asss", "srt "}) {
        EXPECT_EQ(subtitle_format_named(name), std::nullopt) << name;
    }
}

// Each refusal of the timing model refuses every format, naming the line, and writes nothing.
TEST(SubtitleExport, ATextWithoutTimingIsRefused) {
    struct Refusal {
        TagForm form;
        std::string text;
        std::size_t line;
        TimingRefusal reason;
    };
    const Refusal refusals[] = {
        {STD, "[00:00:01]ok\n[00:02:00]A[00:01:00]", 1, TimingRefusal::tags_out_of_order},
        {STD, "[00:02:00]A\n\n[00:01:00]B", 2, TimingRefusal::starts_too_early},
        {LRC, "[00:01.00][00:02.00]A", 0, TimingRefusal::repeat_line},
        {LRC, "[offset:+2000]\n[00:01.00]A", 1, TimingRefusal::below_zero},
    };
    for (const Refusal& r : refusals) {
        for (const SubtitleFormat format : {ASS, SRT, VTT}) {
            SCOPED_TRACE(r.text + " as " + std::to_string(static_cast<int>(format)));
            const SubtitleExport exported = export_subtitles(r.text, format, r.form);
            EXPECT_FALSE(exported.done());
            EXPECT_EQ(exported.text, "");
            ASSERT_EQ(exported.refused.size(), 1u);
            EXPECT_EQ(exported.refused[0].line, r.line);
            EXPECT_EQ(exported.refused[0].reason, r.reason);
        }
    }
}

// ASS writes times under 10 hours (after rounding), SRT and WebVTT under 100 hours; a page
// beyond refuses the export and names each of its written lines. (The first page counts down
// from 3 s before its line.)
TEST(SubtitleExport, TheLatestTimes) {
    struct Late {
        std::string text;
        SubtitleFormat format;
        std::vector<std::size_t> too_late;
        std::string written;  // when done; for ASS, after the header
    };
    const Late cases[] = {
        {"[599:59.000]A<599:59.994>",
         ASS,
         {},
         "Dialogue: 0,9:59:56.00,9:59:59.99,Karaoke,,0,0,60,,{\\k300}{\\kf99}A\n"},
        {"[599:59.000]A<599:59.995>", ASS, {0}, ""},
        {"[599:59.000]A\n[599:59.500]\n[599:59.600]B<600:00.000>", ASS, {0, 2}, ""},
        {"[5999:59.000]A<5999:59.999>", SRT, {}, "1\n99:59:56,000 --> 99:59:59,999\nA\n\n"},
        {"[5999:59.000]A<6000:00.000>", SRT, {0}, ""},
        {"[5999:59.000]A<5999:59.999>",
         VTT,
         {},
         vtt("99:59:56.000 --> 99:59:59.999", "<99:59:59.000>A")},
        {"[5999:59.000]A<6000:00.000>", VTT, {0}, ""},
        {"[5999:59.000]A<5999:59.999>", ASS, {0}, ""},
    };
    for (const Late& c : cases) {
        SCOPED_TRACE(c.text + " as " + std::to_string(static_cast<int>(c.format)));
        const SubtitleExport exported = export_subtitles(c.text, c.format, LRC, {0});
        std::vector<std::size_t> late;
        for (const LateLine& line : exported.too_late) {
            late.push_back(line.line);
        }
        EXPECT_EQ(late, c.too_late);
        EXPECT_EQ(exported.done(), c.too_late.empty());
        EXPECT_EQ(exported.text,
                  c.written.empty() || c.format != ASS ? c.written : ASS_HEADER + c.written);
    }
}

}  // namespace
}  // namespace quilmere::text
