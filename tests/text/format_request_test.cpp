// One format request must give exactly what the window and the batch tool gave by calling the
// steps one by one: the window expanded repeat lines (LRC form only) and called format_stanzas
// with the form's options; the tool expanded them, sized balanced pages from the pause sections
// and ran a StanzaEmitter. Over both forms, both encodings, every choice and a text fed whole or
// line by line.

#include "text/lyrics/formatting/format_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/formatting/balanced_pages.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "text/lyrics/pauses/pauses.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

// Header lines, word tags, an empty timed line, a repeat line, a blank line, end stamps that
// timed breaks use, and a stretch of six lines that balanced pages cut 3 + 3, not 4 + 2.
constexpr std::u32string_view LRC_SONG =
    U"[ti:Song]\n"
    U"[ar:Someone]\n"
    U"[00:01.00]First line[00:03.00]\n"
    U"[00:03.20]<00:03.20>Second <00:04.00>line\n"
    U"[00:08.00]Third line[00:09.50]\n"
    U"[00:10.00]\n"
    U"[00:12.00][00:40.00]Chorus sung twice[00:14.00]\n"
    U"\n"
    U"[00:15.00]Fourth 歌 line  \n"
    U"[00:16.00]Fifth line[00:17.00]\n"
    U"[00:17.50]Sixth line\n"
    U"[00:19.00]Eighth line[00:20.00]\r\n"
    U"[00:25.00]Last line[00:26.00]";

constexpr std::u32string_view STANDARD_SONG =
    U"[00:01:00]One[00:02:00]\n"
    U"[00:02:50]Two\n"
    U"[00:06:00]Three[00:07:00]\n"
    U"\n"
    U"[00:07:20]Four\n"
    U"[00:07:80]Five[00:08:00]\n"
    U"no tag here\n"
    U"[2|00:08:40]Six 歌\n"
    U"[00:12:00]Seven\n"
    U"[00:12:50]Eight";

std::vector<std::u32string> fixtures() {
    std::vector<std::u32string> texts{std::u32string(LRC_SONG), std::u32string(STANDARD_SONG)};
    testdata::LyricGenerator random(11);
    for (int k = 0; k < 4; ++k) {
        texts.push_back(random.lrc_text());
        texts.push_back(random.text());
    }
    return texts;
}

// Every request over the fixtures: both forms, every choice, three thresholds and intervals.
std::vector<FormatRequest> requests() {
    constexpr std::int64_t PARAMETERS[][2] = {{210, 4}, {150, 2}, {0, 1}};
    std::vector<FormatRequest> all;
    for (const TagForm form : {TagForm::standard, TagForm::lrc}) {
        for (int choices = 0; choices < 8; ++choices) {
            for (const auto& [threshold, line_count] : PARAMETERS) {
                all.push_back({.threshold = threshold,
                               .line_count = line_count,
                               .form = form,
                               .timed_breaks = (choices & 1) != 0,
                               .expand_repeats = (choices & 2) != 0,
                               .balance_pages = (choices & 4) != 0});
            }
        }
    }
    return all;
}

std::string describe(const FormatRequest& r) {
    return std::string(r.form == TagForm::lrc ? "lrc" : "standard") + " threshold " +
           std::to_string(r.threshold) + " interval " + std::to_string(r.line_count) +
           (r.timed_breaks ? " timed-breaks" : "") + (r.expand_repeats ? " expand-repeats" : "") +
           (r.balance_pages ? " balance" : "");
}

// The window's steps, where the choices of the LRC form were cleared in the standard form.
std::u16string window_steps(std::u16string_view input, const FormatRequest& r) {
    const bool lrc = r.form == TagForm::lrc;
    std::u16string expanded;
    std::u16string_view source = input;
    if (lrc && r.expand_repeats) {
        expanded = expand_repeat_lines(source);
        source = expanded;
    }
    std::u16string output;
    format_stanzas(source, r.threshold, r.line_count,
                   {r.form, lrc && r.timed_breaks, r.balance_pages},
                   [&output](std::u16string_view piece) { output += piece; });
    return output;
}

// The batch tool's steps, which it took only with the LRC choices in the LRC form.
std::string tool_steps(std::string_view input, const FormatRequest& r) {
    const bool lrc = r.form == TagForm::lrc;
    std::string bytes(input);
    if (lrc && r.expand_repeats) {
        bytes = expand_repeat_lines_utf8(bytes);
    }
    StanzaEmitter emitter(r.threshold, r.line_count,
                          FormOptions(r.form, lrc && r.timed_breaks, r.balance_pages));
    if (r.balance_pages) {
        emitter.balance_pages(
            pause_sections(line_pauses(bytes, r.form), threshold_milliseconds(r.threshold)));
    }
    std::string output;
    const auto add = [&output](std::string_view piece) { output += piece; };
    emitter.add_utf8(bytes, add);
    emitter.finish_utf8(add);
    return output;
}

// A StreamingFormat fed one line a part, the last line passed to finish_utf8.
std::string line_by_line(std::string_view input, const FormatRequest& request) {
    StreamingFormat format(request);
    std::string output;
    const auto add = [&output](std::string_view piece) { output += piece; };
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = detail::find_line_break(input, start);
        const std::size_t next =
            end < input.size() ? end + detail::line_break_length(input, end) : end;
        if (next == input.size()) {
            break;
        }
        format.add_utf8(input.substr(start, next - start), add);
        start = next;
    }
    format.finish_utf8(input.substr(start), add);
    return output;
}

std::string whole_as_last_part(std::string_view input, const FormatRequest& request) {
    std::string output;
    StreamingFormat(request).finish_utf8(input,
                                         [&output](std::string_view piece) { output += piece; });
    return output;
}

TEST(FormatRequest, GivesWhatTheStepsGave) {
    for (const std::u32string& text : fixtures()) {
        const std::u16string utf16 = checks::to_utf16(text).first;
        const std::string utf8 = encode_text(text, "\n");
        for (const FormatRequest& request : requests()) {
            SCOPED_TRACE(checks::describe(text) + ", " + describe(request));
            EXPECT_EQ(format_text(utf16, request), window_steps(utf16, request));
            const std::string expected = tool_steps(utf8, request);
            EXPECT_EQ(format_text_utf8(utf8, request), expected);
            EXPECT_EQ(line_by_line(utf8, request), expected);
            EXPECT_EQ(whole_as_last_part(utf8, request), expected);
        }
    }
}

// Without this the table above could pass on fixtures where the choices change nothing.
TEST(FormatRequest, EachChoiceChangesTheLrcSong) {
    const std::u16string song = checks::to_utf16(LRC_SONG).first;
    const FormatRequest plain{.threshold = 210, .line_count = 4, .form = TagForm::lrc};
    const std::u16string plain_output = format_text(song, plain);
    FormatRequest timed = plain;
    timed.timed_breaks = true;
    FormatRequest expanded = plain;
    expanded.expand_repeats = true;
    FormatRequest balanced = plain;
    balanced.balance_pages = true;
    for (const FormatRequest& request : {timed, expanded, balanced}) {
        SCOPED_TRACE(describe(request));
        EXPECT_NE(format_text(song, request), plain_output);
    }
}

TEST(FormatRequest, LrcChoicesDoNothingInTheStandardForm) {
    const std::u16string song = checks::to_utf16(LRC_SONG).first;
    const FormatRequest plain{.threshold = 210, .line_count = 4};
    const FormatRequest asked{
        .threshold = 210, .line_count = 4, .timed_breaks = true, .expand_repeats = true};
    EXPECT_FALSE(asked.adds_timed_breaks());
    EXPECT_FALSE(asked.expands_repeats());
    EXPECT_EQ(format_text(song, asked), format_text(song, plain));
}

TEST(FormatRequest, HoldsTheWholeTextOnlyToExpandOrBalance) {
    struct Case {
        TagForm form;
        bool timed_breaks, expand_repeats, balance_pages;
        bool whole;
    };
    constexpr Case CASES[] = {
        {TagForm::standard, false, false, false, false},
        {TagForm::standard, true, true, false, false},
        {TagForm::standard, false, false, true, true},
        {TagForm::lrc, true, false, false, false},
        {TagForm::lrc, false, true, false, true},
        {TagForm::lrc, false, false, true, true},
    };
    for (const Case& c : CASES) {
        const FormatRequest request{.form = c.form,
                                    .timed_breaks = c.timed_breaks,
                                    .expand_repeats = c.expand_repeats,
                                    .balance_pages = c.balance_pages};
        SCOPED_TRACE(describe(request));
        EXPECT_EQ(StreamingFormat(request).holds_whole_text(), c.whole);
    }
}

}  // namespace
}  // namespace quilmere::text
