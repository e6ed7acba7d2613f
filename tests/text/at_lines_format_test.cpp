// @ lines kept apart from the lyrics by the formatter, in both forms, through the window's UTF-16,
// the batch tool's UTF-8 and a text that arrives line by line; and, without the choice, read as
// lyric lines as they always were.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/encoding/file_codec.h"
#include "text/lyrics/formatting/format_request.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

constexpr std::u32string_view SONG =
    U"@Title=島の歌\n"
    U"[00:01:00]島[00:02:00]島[00:03:00]\n"
    U"[00:03:50]海[00:04:00]\n"
    U"[00:04:10]空[00:05:00]\n"
    U"@Ruby1=島,しま,,[00:02:00]\n"
    U"@Ruby2=島,じ[00:00:50]ま,[00:02:00]\n";

constexpr std::u32string_view SONG_APART =
    U"@Title=島の歌\n"
    U"\n"
    U"[00:01:00]島[00:02:00]島[00:03:00]\n"
    U"[00:03:50]海[00:04:00]\n"
    U"\n"
    U"[00:04:10]空[00:05:00]\n"
    U"\n"
    U"@Ruby1=島,しま,,[00:02:00]\n"
    U"@Ruby2=島,じ[00:00:50]ま,[00:02:00]";

constexpr std::u32string_view SONG_AS_LYRICS =
    U"@Title=島の歌\n"
    U"[00:01:00]島[00:02:00]島[00:03:00]\n"
    U"\n"
    U"[00:03:50]海[00:04:00]\n"
    U"[00:04:10]空[00:05:00]\n"
    U"\n"
    U"@Ruby1=島,しま,,[00:02:00]\n"
    U"@Ruby2=島,じ[00:00:50]ま,[00:02:00]";

FormatRequest request(TagForm form, bool apart) {
    return {.threshold = 210, .line_count = 2, .form = form, .at_lines_apart = apart};
}

// The text fed to a StreamingFormat one line a part, as the batch tool may cut it.
std::string streamed(std::string_view input, const FormatRequest& request) {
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

// The one output of `input` under `request`, whichever way it is formatted.
void expect_output(std::u32string_view input, const FormatRequest& request,
                   std::u32string_view expected) {
    const std::u16string utf16 = checks::to_utf16(input).first;
    const std::string utf8 = encode_text(input, "\n");
    const std::string expected_utf8 = encode_text(expected, "\n");
    EXPECT_EQ(format_text(utf16, request), checks::to_utf16(expected).first);
    EXPECT_EQ(format_text_utf8(utf8, request), expected_utf8);
    EXPECT_EQ(streamed(utf8, request), expected_utf8);
}

TEST(AtLinesFormat, TheSongOfIslands) {
    {
        SCOPED_TRACE("apart");
        expect_output(SONG, request(TagForm::standard, true), SONG_APART);
    }
    {
        SCOPED_TRACE("as lyric lines");
        expect_output(SONG, request(TagForm::standard, false), SONG_AS_LYRICS);
    }
}

// Threshold 00:02:10, interval 2; `lyric` is the output without the choice, as it always was.
struct EdgeCase {
    const char* name;
    TagForm form;
    std::u32string_view input;
    std::u32string_view apart;
    std::u32string_view lyric;
};

constexpr EdgeCase EDGE_CASES[] = {
    {"leading white space and a mark before the @", TagForm::standard,
     U" \t\uFEFF@Title=x\n[00:01:00]a\n[00:02:00]b\n[00:03:00]c",
     U" \t\uFEFF@Title=x\n\n[00:01:00]a\n[00:02:00]b\n\n[00:03:00]c",
     U" \t\uFEFF@Title=x\n[00:01:00]a\n\n[00:02:00]b\n[00:03:00]c"},
    {"a ruby key in any case", TagForm::standard, U"@ruby12=島,しま\n[00:01:00]a\n[00:02:00]b",
     U"@ruby12=島,しま\n\n[00:01:00]a\n[00:02:00]b",
     U"@ruby12=島,しま\n[00:01:00]a\n\n[00:02:00]b"},
    {"no key, or no = after it: lyric lines", TagForm::standard,
     U"@=x\n@Title\n[00:01:00]a\n[00:02:00]b", U"@=x\n@Title\n\n[00:01:00]a\n[00:02:00]b",
     U"@=x\n@Title\n\n[00:01:00]a\n[00:02:00]b"},
    {"a run in the middle after a due blank line", TagForm::standard,
     U"[00:01:00]a[00:02:00]\n@Ruby1=a,b,,[00:09:00]\n@Ruby2=a,c\n[00:05:00]b",
     U"[00:01:00]a[00:02:00]\n\n@Ruby1=a,b,,[00:09:00]\n@Ruby2=a,c\n[00:05:00]b",
     U"[00:01:00]a[00:02:00]\n\n@Ruby1=a,b,,[00:09:00]\n@Ruby2=a,c\n\n[00:05:00]b"},
    {"a run in the middle without one", TagForm::standard,
     U"[00:01:00]a[00:02:00]\n@Ruby1=a,b\n\n@Ruby2=a,c\n[00:03:00]b\n[00:03:50]c",
     U"[00:01:00]a[00:02:00]\n@Ruby1=a,b\n@Ruby2=a,c\n[00:03:00]b\n\n[00:03:50]c",
     U"[00:01:00]a[00:02:00]\n@Ruby1=a,b\n\n@Ruby2=a,c\n[00:03:00]b\n\n[00:03:50]c"},
    {"a pause over @ lines that reaches the threshold", TagForm::standard,
     U"[00:01:00]a[00:02:00]\n@Lyric1=[00:02:50]\n[00:04:10]b",
     U"[00:01:00]a[00:02:00]\n\n@Lyric1=[00:02:50]\n[00:04:10]b",
     U"[00:01:00]a[00:02:00]\n@Lyric1=[00:02:50]\n\n[00:04:10]b"},
    {"a text of @ lines only", TagForm::standard, U"@A=1\n\n@B=2\n", U"@A=1\n@B=2", U"@A=1\n@B=2"},
    {"CR LF", TagForm::standard, U"@Title=x\r\n[00:01:00]a\r\n@Ruby1=b,c  \r\n",
     U"@Title=x\n\n[00:01:00]a\n\n@Ruby1=b,c", U"@Title=x\n[00:01:00]a\n\n@Ruby1=b,c"},
    {"LRC headers beside @ lines", TagForm::lrc,
     U"[ti:Song]\n@Title=x\n[ar:Me]\n[00:01.00]a\n[00:02.00]b\n[00:03.00]c\n"
     U"@Ruby1=島,しま,,[00:02.00]\n[la:ja]",
     U"[ti:Song]\n@Title=x\n[ar:Me]\n\n[00:01.00]a\n[00:02.00]b\n\n[00:03.00]c\n\n"
     U"@Ruby1=島,しま,,[00:02.00]\n[la:ja]",
     U"[ti:Song]\n\n@Title=x\n[ar:Me]\n[00:01.00]a\n\n[00:02.00]b\n[00:03.00]c\n\n"
     U"@Ruby1=島,しま,,[00:02.00]\n[la:ja]"},
    {"LRC: an @ line ends a lyric line's empty timed lines", TagForm::lrc,
     U"[00:01.00]a\n[00:02.00]\n@Ruby1=a,b\n[00:03.00]\n[00:05.00]b",
     U"[00:01.00]a\n[00:02.00]\n\n@Ruby1=a,b\n[00:03.00]\n[00:05.00]b",
     U"[00:01.00]a\n[00:02.00]\n@Ruby1=a,b\n[00:03.00]\n\n[00:05.00]b"},
    {"LRC: the last lines without an @ line stay with the last lyric line", TagForm::lrc,
     U"[00:01.00]a\n[00:02.00]\n[la:ja]", U"[00:01.00]a\n[00:02.00]\n[la:ja]",
     U"[00:01.00]a\n[00:02.00]\n[la:ja]"},
    {"LRC: header and @ lines without lyric lines", TagForm::lrc, U"[ti:x]\n@A=1\n\n[ar:y]",
     U"[ti:x]\n@A=1\n[ar:y]", U"[ti:x]\n\n@A=1\n[ar:y]"},
};

TEST(AtLinesFormat, EdgeCases) {
    for (const EdgeCase& c : EDGE_CASES) {
        SCOPED_TRACE(c.name);
        expect_output(c.input, request(c.form, true), c.apart);
        expect_output(c.input, request(c.form, false), c.lyric);
    }
}

// Expanded repeat lines are sorted; @ lines are not.
TEST(AtLinesFormat, ExpandedRepeatLinesLeaveAtLinesUnsorted) {
    const std::u16string input =
        u"@Title=x\n[00:05.00]b\n@Ruby1=島,しま,,[00:02.00]\n[00:01.00][00:09.00]a\n[ti:s]\n"
        u"@Ruby2=空,そら";
    EXPECT_EQ(expand_repeat_lines(input, true),
              u"@Title=x\n[ti:s]\n[00:01.00]a\n[00:05.00]b\n[00:09.00]a\n"
              u"@Ruby1=島,しま,,[00:02.00]\n@Ruby2=空,そら");
    EXPECT_EQ(expand_repeat_lines(input),
              u"[ti:s]\n@Title=x\n[00:01.00]a\n@Ruby1=島,しま,,[00:02.00]\n[00:05.00]b\n"
              u"[00:09.00]a\n@Ruby2=空,そら");
    FormatRequest expanding = request(TagForm::lrc, true);
    expanding.expand_repeats = true;
    EXPECT_EQ(format_text(input, expanding),
              u"@Title=x\n[ti:s]\n\n[00:01.00]a\n\n[00:05.00]b\n\n[00:09.00]a\n\n"
              u"@Ruby1=島,しま,,[00:02.00]\n@Ruby2=空,そら");
}

}  // namespace
}  // namespace quilmere::text
