#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/time_tags.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::to_decimal;

// Expected values are written in decimal so that values beyond 64 bits read plainly.
struct NumberCase {
    std::u32string text;
    std::optional<std::string> value;  // nothing: the text must be refused
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << describe(c.text.substr(0, 80));
}

std::optional<std::string> as_decimal(const std::optional<WideInt>& value) {
    return value ? std::optional<std::string>(to_decimal(*value)) : std::nullopt;
}

class ParseThreshold : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseThreshold, GivesCentisecondsOrFails) {
    EXPECT_EQ(as_decimal(parse_threshold(GetParam().text)), GetParam().value)
        << describe(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Usual, ParseThreshold,
    ::testing::Values(NumberCase{U"00:02:10", "210"}, NumberCase{U" 0 : 2 : 10 ", "210"},
                      NumberCase{U"1:0:0", "6000"}, NumberCase{U"0:0:250", "250"},
                      NumberCase{U"00:-01:00", "-100"}, NumberCase{U"-1:0:0", "-6000"},
                      NumberCase{U"+1:+0:+5", "6005"}, NumberCase{U"0:0:0", "0"},
                      NumberCase{U"-0:-0:-0", "0"}, NumberCase{U"00:99:99", "9999"},
                      NumberCase{U"1:-60:0", "0"}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseThreshold,
    ::testing::Values(
        NumberCase{U"00:02", std::nullopt}, NumberCase{U"00:02:10:00", std::nullopt},
        NumberCase{U"", std::nullopt}, NumberCase{U"00:0x:10", std::nullopt},
        NumberCase{U"00\uFF1A02\uFF1A10", std::nullopt}, NumberCase{U"::", std::nullopt},
        NumberCase{U"0::0", std::nullopt}, NumberCase{U"0: :0", std::nullopt},
        NumberCase{U"+:0:0", std::nullopt}, NumberCase{U"- 1:0:0", std::nullopt},
        NumberCase{U"--1:0:0", std::nullopt}, NumberCase{U"1 0:0:0", std::nullopt},
        NumberCase{U"1-:0:0", std::nullopt}, NumberCase{U"1.5:0:0", std::nullopt},
        NumberCase{U"1e3:0:0", std::nullopt}, NumberCase{U"1_0:0:0", std::nullopt},
        NumberCase{U"0x1:0:0", std::nullopt},
        // Only ASCII signs; zero-width space and BOM are not white space.
        NumberCase{U"\uFF0D1:0:0", std::nullopt}, NumberCase{U"\u22121:0:0", std::nullopt},
        NumberCase{U"\u200B00:02:10", std::nullopt}, NumberCase{U"\uFEFF00:02:10", std::nullopt},
        // Numbers that are not decimal digits.
        NumberCase{U"\u00B2:0:0", std::nullopt}, NumberCase{U"\u4E00:0:0", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    AnyScriptAndWhiteSpace, ParseThreshold,
    ::testing::Values(NumberCase{U"\uFF10\uFF10:\uFF10\uFF12:\uFF11\uFF10", "210"},
                      NumberCase{U"0\uFF13:00:00", "18000"},
                      NumberCase{U"\u0661:\u0660:\u0660", "6000"},
                      NumberCase{U"\U0001D7CF:0:0", "6000"},
                      NumberCase{U"\u3000\uFF10\u3000:\t2\n:\u00A010\u2029", "210"},
                      NumberCase{U"\x1C"
                                 U"0\x1F:2:10",
                                 "210"},
                      NumberCase{U"\uFF0B1:0:0", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    LongPieces, ParseThreshold,
    ::testing::Values(
        NumberCase{U"9223372036854775807:0:0", "55340232221128654842000"},
        NumberCase{U"100000000000000000000:-6000000000000000000000:210", "210"},
        NumberCase{U"0:0:-9223372036854775809", "-9223372036854775809"},
        // Thirty digits are still exact.
        NumberCase{U"999999999999999999999999999999:0:0", "5999999999999999999999999999994000"},
        NumberCase{U"-999999999999999999999999999999:999999999999999999999999999999:"
                   U"999999999999999999999999999999",
                   "-5898999999999999999999999999994101"},
        // Leading zeros do not count towards the limit.
        NumberCase{U"0000000000000000000000000000000000000001:0:0", "6000"},
        // Longer pieces are clamped to 10^30, whatever their length.
        NumberCase{U"1000000000000000000000000000001:0:0", "6000000000000000000000000000000000"},
        NumberCase{U"-" + std::u32string(400, U'9') + U":0:0",
                   "-6000000000000000000000000000000000"},
        NumberCase{U"0:0:" + std::u32string(100000, U'7'), "1000000000000000000000000000000"}));

class ParseInterval : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseInterval, GivesOneIntegerOrFails) {
    EXPECT_EQ(as_decimal(parse_interval(GetParam().text)), GetParam().value)
        << describe(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInterval,
    ::testing::Values(NumberCase{U"2", "2"}, NumberCase{U" 3 ", "3"}, NumberCase{U"+4", "4"},
                      NumberCase{U"-1", "-1"}, NumberCase{U"0", "0"}, NumberCase{U"\uFF12", "2"},
                      NumberCase{U"\u30002\t", "2"},
                      NumberCase{U"18446744073709551616", "18446744073709551616"},
                      NumberCase{std::u32string(50, U'9'), "1000000000000000000000000000000"},
                      NumberCase{U"", std::nullopt}, NumberCase{U" ", std::nullopt},
                      NumberCase{U"2.0", std::nullopt}, NumberCase{U"two", std::nullopt},
                      NumberCase{U"1:0", std::nullopt}, NumberCase{U"+-2", std::nullopt},
                      NumberCase{U"2 2", std::nullopt}));

}  // namespace
}  // namespace quilmere::text
