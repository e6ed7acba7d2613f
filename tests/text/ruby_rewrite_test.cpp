// Ruby lines moved and converted by what their tags mean: the range fields are times of the
// song, the reading's tags count from the base's own start. In either reading of @ lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewrite_checks.h"
#include "text/lyrics/rewriting/tag_conversion.h"
#include "text/lyrics/rewriting/time_shift.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::Refused;
using checks::rewrite_both;
using checks::Rewritten;

struct ShiftCase {
    const char* name;
    TagForm form;
    Milliseconds shift;
    std::u32string input;
    std::u32string output;  // empty when refused
    std::vector<Refused> refused = {};
};

const ShiftCase SHIFTS[] = {
    {"the range fields move, the reading's tags stay", TagForm::standard, 1000,
     U"@Ruby2=島,じ[00:00:50]ま,[00:02:00],[00:09:00]",
     U"@Ruby2=島,じ[00:00:50]ま,[00:03:00],[00:10:00]"},
    {"an empty first range field", TagForm::standard, 1000, U"@Ruby1=島,しま,,[00:02:00]",
     U"@Ruby1=島,しま,,[00:03:00]"},
    {"both range fields empty, in any case of key", TagForm::standard, 1000,
     U"@ruby12=島,じ[00:00:50]ま,,", U"@ruby12=島,じ[00:00:50]ま,,"},
    {"no range fields", TagForm::standard, -1000, U"@Ruby3=島,じ[00:00:50]ま",
     U"@Ruby3=島,じ[00:00:50]ま"},
    {"a reading tag earlier than the shift does not refuse", TagForm::standard, -1000,
     U"@Ruby2=島,じ[00:00:50]ま,[00:02:00]", U"@Ruby2=島,じ[00:00:50]ま,[00:01:00]"},
    {"a range field reaching zero", TagForm::standard, -2000,
     U"[00:05:00]島\n@Ruby1=島,しま,,[00:02:00]", U"[00:03:00]島\n@Ruby1=島,しま,,[00:00:00]"},
    {"a range field below zero refuses with its line",
     TagForm::standard,
     -2010,
     U"[00:05:00]島\n@Ruby1=島,しま,,[00:02:00]",
     U"",
     {{1, Refusal::below_zero}}},
    {"a range field at 100 minutes refuses",
     TagForm::standard,
     1000,
     U"@Ruby1=島,しま,[99:59:00],",
     U"",
     {{0, Refusal::too_late}}},
    {"every tag of a malformed range field moves", TagForm::standard, 1000,
     U"@Ruby1=島,しま,[00:01:00][2|00:02:00]x,", U"@Ruby1=島,しま,[00:02:00][2|00:03:00]x,"},
    {"in the LRC form", TagForm::lrc, 125, U"@Ruby1=島,じ<00:00.50>ま,[00:02.00],[0:04.5]",
     U"@Ruby1=島,じ<00:00.50>ま,[00:02.125],[00:04.625]"},
    {"other @ lines move like lyric lines", TagForm::standard, 1000,
     U"@Lyric1=[00:01:00]a[00:02:00]", U"@Lyric1=[00:02:00]a[00:03:00]"},
    {"a Ruby key without digits is no ruby line", TagForm::standard, 1000,
     U"@Ruby=島,じ[00:00:50]ま,[00:02:00]", U"@Ruby=島,じ[00:01:50]ま,[00:03:00]"},
};

TEST(RubyRewrite, ShiftMovesTheRangeFieldsOnly) {
    for (const ShiftCase& c : SHIFTS) {
        SCOPED_TRACE(c.name);
        const Rewritten result = rewrite_both(
            c.input, [&](std::u16string_view text) { return shift_times(text, c.shift, c.form); },
            [&](std::string_view text) { return shift_times(text, c.shift, c.form); });
        EXPECT_EQ(describe(result.text), describe(c.output));
        EXPECT_EQ(result.refused, c.refused);
    }
}

TEST(RubyRewrite, AnOffsetHeaderMovesTheRangeFieldsOnly) {
    const Rewritten result = rewrite_both(
        U"[offset:+200]\n[00:10.00]Hello\n@Ruby1=島,じ[00:00.50]ま,[00:10.00],",
        [](std::u16string_view text) { return apply_offset_header(text).value(); },
        [](std::string_view text) { return apply_offset_header(text).value(); });
    EXPECT_EQ(describe(result.text),
              describe(U"[00:09.80]Hello\n@Ruby1=島,じ[00:00.50]ま,[00:09.80],"));
}

struct ConversionCase {
    const char* name;
    std::u32string input;
    std::u32string output;
    std::size_t count;  // dropped prefixes or lost digits
};

TEST(RubyRewrite, ToLrcEveryTagIsALineTag) {
    const ConversionCase cases[] = {
        {"reading and range fields",
         U"[00:01:00]島[00:02:00]\n@Ruby2=島,じ[00:00:50]ま,[00:02:00],[2|00:03:00]",
         U"[00:01.00]島<00:02.00>\n@Ruby2=島,じ[00:00.50]ま,[00:02.00],[00:03.00]", 1},
        {"empty range fields", U"@Ruby1=島,し[00:00:20]ま,,", U"@Ruby1=島,し[00:00.20]ま,,", 0},
        {"other @ lines like lyric lines", U"@Lyric1=[00:01:00]a[00:02:00]",
         U"@Lyric1=[00:01.00]a<00:02.00>", 0},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Rewritten result = rewrite_both(
            c.input, [](std::u16string_view text) { return convert_to_lrc(text); },
            [](std::string_view text) { return convert_to_lrc(text); });
        EXPECT_EQ(describe(result.text), describe(c.output));
        EXPECT_EQ(result.dropped_prefixes, c.count);
    }
}

TEST(RubyRewrite, ToTheStandardFormEveryTagIsALineTag) {
    const ConversionCase cases[] = {
        {"reading and range fields", U"@Ruby2=島,じ<00:00.50>ま,[00:02.005],[0:03.5]",
         U"@Ruby2=島,じ[00:00:50]ま,[00:02:00],[00:03:50]", 1},
        {"empty range fields", U"@Ruby1=島,し[00:00.20]ま,,", U"@Ruby1=島,し[00:00:20]ま,,", 0},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Rewritten result = rewrite_both(
            c.input, [](std::u16string_view text) { return convert_to_standard(text); },
            [](std::string_view text) { return convert_to_standard(text); });
        EXPECT_EQ(describe(result.text), describe(c.output));
        EXPECT_EQ(result.lost_digits, c.count);
        EXPECT_TRUE(result.refused.empty());
    }
}

TEST(RubyRewrite, AStandardTextWithARubyBlockComesBackFromLrc) {
    const std::u16string song =
        u"@Title=島の歌\n\n"
        u"[00:01:00]島[00:02:00]島[00:03:00]\n[00:03:50]海[00:04:00]\n\n"
        u"[00:04:10]空[00:05:00]\n\n"
        u"@Ruby1=島,しま,,[00:02:00]\n@Ruby2=島,じ[00:00:50]ま,[00:02:00]\n"
        u"@ruby3=空,そ[00:00:25]ら,[00:04:10],[00:05:00]\n";
    const TagRewrite<char16_t> lrc = convert_to_lrc(song);
    EXPECT_NE(lrc.text, song);
    EXPECT_EQ(convert_to_standard(lrc.text).text, song);
}

}  // namespace
}  // namespace quilmere::text
