#include "text/lyrics/tags/time_tags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "transform_checks.h"

namespace quilmere::text {

void PrintTo(const TagRange& range, std::ostream* out) {
    *out << '[' << range.start << ", " << range.end << ')';
}

void PrintTo(const LineTimes& times, std::ostream* out) {
    *out << '(' << (times.first ? std::to_string(*times.first) : "none") << ", "
         << (times.last ? std::to_string(*times.last) : "none") << ')';
}

namespace {

using checks::code_point_name;
using checks::describe;

struct TagCase {
    std::u32string text;
    std::vector<TagRange> tags;
    LineTimes times;  // extract_times of the same text
};

void PrintTo(const TagCase& c, std::ostream* out) {
    *out << describe(c.text);
}

class FindTimeTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(FindTimeTags, FindsEveryTagAndItsValues) {
    const TagCase& c = GetParam();
    EXPECT_EQ(extract_times(c.text), c.times) << describe(c.text);
    // Without characters outside the BMP, UTF-16 offsets are the code-point offsets.
    const std::u16string units(c.text.begin(), c.text.end());
    EXPECT_EQ(find_time_tags_utf16(units), c.tags) << describe(c.text);
}

const LineTimes NONE{};

INSTANTIATE_TEST_SUITE_P(
    Texts, FindTimeTags,
    ::testing::Values(
        TagCase{U"[00:01:23]", {{0, 10}}, {123, 123}},
        TagCase{U"[3|00:02:03]", {{0, 12}}, {203, 203}},
        TagCase{U"[123|01:00:00]", {{0, 14}}, {6000, 6000}},
        TagCase{U"[00|00:00:07]", {{0, 13}}, {7, 7}}, TagCase{U"[1:02:03]", {}, NONE},
        TagCase{U"[00:01:02.00]", {}, NONE}, TagCase{U"[00:01]", {}, NONE},
        TagCase{U"[001:02:03]", {}, NONE}, TagCase{U"[a|00:01:02]", {}, NONE},
        TagCase{U"[|00:01:02]", {}, NONE}, TagCase{U"[1|2|00:01:02]", {}, NONE},
        TagCase{U"[00:00:1]", {}, NONE}, TagCase{U"[00:00:001]", {}, NONE},
        TagCase{U"[00:00:01", {}, NONE}, TagCase{U"(00:00:01)", {}, NONE},
        TagCase{U"[00 :00:01]", {}, NONE},
        // Full-width brackets, colon and bar are ordinary characters.
        TagCase{U"\uFF3B00:00:01\uFF3D", {}, NONE}, TagCase{U"[00\uFF1A00:01]", {}, NONE},
        TagCase{U"[1\uFF5C00:00:01]", {}, NONE}, TagCase{U"[[00:00:01]", {{1, 11}}, {1, 1}},
        TagCase{U"[12[00:00:01]", {{3, 13}}, {1, 1}},
        TagCase{U"[a|00:01:02][00:00:01]", {{12, 22}}, {1, 1}},
        TagCase{U"[00:00:01]]", {{0, 10}}, {1, 1}},
        TagCase{U"[00:00:01][00:00:02]", {{0, 10}, {10, 20}}, {1, 2}},
        TagCase{U"[00:00:05]歌[01:00:00]詞[00:00:03]", {{0, 10}, {11, 21}, {22, 32}}, {5, 3}},
        TagCase{U"ab[00:00:01]cd", {{2, 12}}, {1, 1}},
        // Digits of any script, one by one: full-width, Arabic-Indic, mixed.
        TagCase{U"[\uFF10\uFF11:\uFF10\uFF10:\uFF10\uFF10]", {{0, 10}}, {6000, 6000}},
        TagCase{U"[\u0660\u0660:\u0660\u0661:\u0660\u0660]", {{0, 10}}, {100, 100}},
        TagCase{U"[\uFF15|0\uFF12:00:00]", {{0, 12}}, {12000, 12000}},
        // No range check on the fields.
        TagCase{U"[99:99:99]", {{0, 10}}, {603999, 603999}},
        TagCase{U"[00:75:00]", {{0, 10}}, {7500, 7500}},
        // Superscript two and circled one are numbers but not decimal digits.
        TagCase{U"[0\u00B2:00:00]", {}, NONE}, TagCase{U"[\u246000:00:00]", {}, NONE},
        TagCase{U"no tags here", {}, NONE}, TagCase{U"", {}, NONE}));

struct Utf16Case {
    std::u16string text;
    std::vector<TagRange> tags;
};

void PrintTo(const Utf16Case& c, std::ostream* out) {
    *out << describe(std::u32string(c.text.begin(), c.text.end()));
}

class FindTimeTagsUtf16 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(FindTimeTagsUtf16, CountsCodeUnits) {
    EXPECT_EQ(find_time_tags_utf16(GetParam().text), GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindTimeTagsUtf16,
    ::testing::Values(
        // An emoji is two code units: the tag after it starts at 2, not 1.
        Utf16Case{u"😀[00:00:01]", {{2, 12}}},
        Utf16Case{u"[00:00:01]😀😀[00:00:02]", {{0, 10}, {14, 24}}},
        // Lone surrogates are one code unit each and are not digits.
        Utf16Case{u"\xD83D[00:00:01]", {{1, 11}}}, Utf16Case{u"\xDE00[00:00:01]", {{1, 11}}},
        Utf16Case{u"[0\xD835:00:00]", {}},
        // Decimal digits outside the BMP (Osmanya, mathematical bold) take two units each.
        Utf16Case{u"[\U000104A0\U000104A1:00:00]", {{0, 12}}},
        Utf16Case{u"[\U0001D7CF|00:00:00]", {{0, 13}}},
        Utf16Case{u"[\U0001D7CF\U0001D7CE:00:00][00:00:00]", {{0, 12}, {12, 22}}}));

TEST(FindTimeTags, DigitsOutsideTheBmpCarryTheirValue) {
    // Osmanya digits zero and one, mathematical bold digit one as prefix.
    EXPECT_EQ(extract_times(U"[\U000104A0\U000104A1:00:00]").first, 6000);
    EXPECT_EQ(extract_times(U"[\U0001D7CF|00:00:09]").first, 9);
}

struct DigitCase {
    char32_t c;
    int value;
};

void PrintTo(const DigitCase& c, std::ostream* out) {
    *out << code_point_name(c.c);
}

class DecimalDigitValue : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DecimalDigitValue, GivesTheDigitOrMinusOne) {
    EXPECT_EQ(decimal_digit_value(GetParam().c), GetParam().value) << code_point_name(GetParam().c);
}

INSTANTIATE_TEST_SUITE_P(
    CodePoints, DecimalDigitValue,
    ::testing::Values(DigitCase{U'0', 0}, DigitCase{U'9', 9}, DigitCase{U'/', -1},
                      DigitCase{U':', -1}, DigitCase{U'a', -1}, DigitCase{U'\uFF10', 0},
                      DigitCase{U'\uFF13', 3}, DigitCase{U'\uFF19', 9}, DigitCase{U'\u0660', 0},
                      DigitCase{U'\u0669', 9}, DigitCase{U'\u0F27', 7}, DigitCase{U'\U000104A9', 9},
                      DigitCase{U'\U0001D7CE', 0}, DigitCase{U'\U0001D7FF', 9},
                      // Numbers that are not decimal digits.
                      DigitCase{U'\u00B2', -1}, DigitCase{U'\u2460', -1}, DigitCase{U'\u3007', -1},
                      DigitCase{U'\u4E00', -1}, DigitCase{U'\u2167', -1},
                      DigitCase{char32_t{0x110000}, -1}, DigitCase{char32_t{0xFFFFFFFF}, -1}));

TEST(DecimalDigitValue, DigitsComeInRunsOfTenFromZero) {
    // Every script's digits are ten consecutive code points 0..9; a value that is off, or a
    // digit that is missed or invented, breaks a run.
    int digits = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const int value = decimal_digit_value(c);
        if (value < 0) {
            continue;
        }
        ++digits;
        ASSERT_LE(value, 9);
        const char32_t zero = c - static_cast<char32_t>(value);
        for (int v = 0; v < 10; ++v) {
            ASSERT_EQ(decimal_digit_value(zero + static_cast<char32_t>(v)), v)
                << code_point_name(c);
        }
    }
    // ASCII, full-width and well over fifty other scripts.
    EXPECT_GT(digits, 500);
    EXPECT_EQ(digits % 10, 0);
}

struct TimeCase {
    int mm, ss, cc;
    Centiseconds value;
};

void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << c.mm << ':' << c.ss << ':' << c.cc;
}

class TimeToCs : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeToCs, WeighsTheFields) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(time_to_cs(c.mm, c.ss, c.cc), c.value);
}

INSTANTIATE_TEST_SUITE_P(Fields, TimeToCs,
                         ::testing::Values(TimeCase{0, 0, 0, 0}, TimeCase{0, 0, 99, 99},
                                           TimeCase{0, 2, 10, 210}, TimeCase{1, 0, 0, 6000},
                                           TimeCase{0, 75, 0, 7500}, TimeCase{99, 99, 99, 603999}));

}  // namespace
}  // namespace quilmere::text
