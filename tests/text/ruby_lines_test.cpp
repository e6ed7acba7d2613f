// Ruby lines cut into their pieces, the range fields read, and where a ruby applies.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "text/lyrics/lines/ruby_lines.h"

namespace quilmere::text {
namespace {

std::string piece(std::string_view line, const RubyField& field) {
    return std::string(line.substr(field.start, field.end - field.start));
}

std::string piece(std::string_view line, const std::optional<RubyField>& field) {
    return field ? piece(line, *field) : "(none)";
}

struct RubyCase {
    const char* name;
    std::string_view line;
    bool ruby;
    const char* base = "";
    const char* reading = "";
    const char* from = "(none)";
    const char* until = "(none)";
};

class RubyLines : public ::testing::TestWithParam<RubyCase> {};

// Each line in UTF-8 and UTF-16 alike; the offsets of UTF-16 are checked through the pieces'
// lengths, the text being ASCII there where they differ.
TEST_P(RubyLines, CutsTheValueAtItsCommas) {
    const RubyCase& c = GetParam();
    const std::optional<RubyLine> ruby = read_ruby_line(c.line);
    ASSERT_EQ(ruby.has_value(), c.ruby);
    if (!ruby) {
        return;
    }
    EXPECT_EQ(piece(c.line, ruby->base), c.base);
    EXPECT_EQ(piece(c.line, ruby->reading), c.reading);
    EXPECT_EQ(piece(c.line, ruby->from), c.from);
    EXPECT_EQ(piece(c.line, ruby->until), c.until);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RubyLines,
    ::testing::Values(RubyCase{"all_four", "@Ruby1=島,しま,,[00:02:00]", true, "島", "しま", "",
                               "[00:02:00]"},
                      RubyCase{"reading_with_tags", "@Ruby2=島,じ[00:00:50]ま,[00:02:00]", true,
                               "島", "じ[00:00:50]ま", "[00:02:00]"},
                      RubyCase{"lower_case_key_and_leading_space", "  @ruby12=a,b", true, "a", "b"},
                      RubyCase{"no_comma", "@Ruby1=島", true, "島", ""},
                      RubyCase{"end_trimmed_and_cut_at_the_break", "@Ruby1=a,b,,  \r\nnext", true,
                               "a", "b", "", ""},
                      RubyCase{"a_title_is_no_ruby", "@Title=島の歌", false},
                      RubyCase{"ruby_without_digits", "@Ruby=a,b", false},
                      RubyCase{"no_equals_sign", "@Ruby1 a,b", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fourth piece ends at the next comma, whatever follows it.
TEST(RubyLines, TheFourthPieceEndsAtTheNextComma) {
    const std::string_view line = "@Ruby1=a,b,c,d,e";
    const std::optional<RubyLine> ruby = read_ruby_line(line);
    ASSERT_TRUE(ruby);
    EXPECT_EQ(piece(line, ruby->until), "d");
}

TEST(RubyLines, Utf16GivesTheSameOffsets) {
    const std::u16string line = u"@Ruby3=空,そら,[00:01:00],";
    const std::optional<RubyLine> ruby = read_ruby_line(std::u16string_view(line));
    ASSERT_TRUE(ruby);
    EXPECT_EQ(line.substr(ruby->base.start, ruby->base.end - ruby->base.start), u"空");
    EXPECT_EQ(line.substr(ruby->reading.start, ruby->reading.end - ruby->reading.start), u"そら");
    ASSERT_TRUE(ruby->from && ruby->until);
    EXPECT_EQ(line.substr(ruby->from->start, ruby->from->end - ruby->from->start), u"[00:01:00]");
    EXPECT_EQ(ruby->until->start, ruby->until->end);
}

struct RangeCase {
    const char* name;
    std::string_view field;
    TagForm form;
    RangeField::Kind kind;
    Milliseconds time = 0;
};

class RangeFields : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeFields, AreOpenATimeOrMalformed) {
    const RangeCase& c = GetParam();
    const RangeField field = read_range_field(c.field, c.form);
    EXPECT_EQ(field.kind, c.kind);
    if (c.kind == RangeField::Kind::time) {
        EXPECT_EQ(field.time, c.time);
        EXPECT_EQ(c.field.substr(field.tag_start, field.tag_end - field.tag_start).front(), '[');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RangeFields,
    ::testing::Values(
        RangeCase{"empty", "", TagForm::standard, RangeField::Kind::open},
        RangeCase{"white_space", "  ", TagForm::standard, RangeField::Kind::open},
        RangeCase{"a_tag", "[00:02:00]", TagForm::standard, RangeField::Kind::time, 2000},
        RangeCase{"a_tag_in_white_space", " [01:00:50] ", TagForm::standard, RangeField::Kind::time,
                  60500},
        RangeCase{"an_lrc_tag", "[00:02.25]", TagForm::lrc, RangeField::Kind::time, 2250},
        RangeCase{"the_other_forms_tag", "[00:02.25]", TagForm::standard,
                  RangeField::Kind::malformed},
        RangeCase{"two_tags", "[00:01:00][00:02:00]", TagForm::standard,
                  RangeField::Kind::malformed},
        RangeCase{"text", "soon", TagForm::standard, RangeField::Kind::malformed},
        RangeCase{"a_tag_and_text", "[00:01:00]x", TagForm::standard, RangeField::Kind::malformed}),
    [](const auto& info) { return std::string(info.param.name); });

// From inclusive, until exclusive, an open field unbounded.
TEST(RubyRange, AppliesFromItsFirstTimeUntilItsSecond) {
    const RangeField open;
    const RangeField from{RangeField::Kind::time, 1000};
    const RangeField until{RangeField::Kind::time, 2000};
    EXPECT_FALSE(ruby_applies_at(from, until, 999));
    EXPECT_TRUE(ruby_applies_at(from, until, 1000));
    EXPECT_TRUE(ruby_applies_at(from, until, 1999));
    EXPECT_FALSE(ruby_applies_at(from, until, 2000));
    EXPECT_TRUE(ruby_applies_at(open, until, 0));
    EXPECT_TRUE(ruby_applies_at(from, open, 1'000'000));
    EXPECT_TRUE(ruby_applies_at(open, open, 0));
}

}  // namespace
}  // namespace quilmere::text
