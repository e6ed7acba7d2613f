#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/encoding/file_codec.h"
#include "text/lyrics/tags/time_tags.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::to_decimal;

// Expected values are written in decimal, as the texts are.
struct NumberCase {
    std::u32string text;
    std::optional<std::string> value;  // nothing: the text must be refused
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << describe(c.text.substr(0, 80));
}

std::optional<std::string> as_decimal(const std::optional<std::int64_t>& value) {
    return value ? std::optional<std::string>(to_decimal(*value)) : std::nullopt;
}

// The window's UTF-16 and the batch tool's UTF-8 must read every text alike.
class ParseThreshold : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseThreshold, GivesCentisecondsOrFails) {
    const std::u32string& text = GetParam().text;
    EXPECT_EQ(as_decimal(parse_threshold(checks::to_utf16(text).first)), GetParam().value)
        << describe(text.substr(0, 80));
    EXPECT_EQ(as_decimal(parse_threshold_utf8(encode_text(text, "\n"))), GetParam().value)
        << describe(text.substr(0, 80));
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

// The exact sum is clamped to one more than the longest pause either way; inside that range
// nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Clamped, ParseThreshold,
    ::testing::Values(NumberCase{U"99:99:99", "603999"}, NumberCase{U"-99:-99:-99", "-603999"},
                      NumberCase{U"0:0:604000", "604000"}, NumberCase{U"0:0:604001", "604000"},
                      NumberCase{U"0:0:-604001", "-604000"}, NumberCase{U"-100:-99:-99", "-604000"},
                      NumberCase{U"9223372036854775807:0:0", "604000"},
                      NumberCase{U"0:0:-9223372036854775809", "-604000"}));

INSTANTIATE_TEST_SUITE_P(
    LongPieces, ParseThreshold,
    ::testing::Values(NumberCase{U"-1000000000000000000000000000:0:6000000000000000000000000000171",
                                 "171"},
                      NumberCase{U"100000000000000000000:-6000000000000000000000:210", "210"},
                      NumberCase{U"999999999999999999999999999999:0:0", "604000"},
                      NumberCase{U"-999999999999999999999999999999:999999999999999999999999999999:"
                                 U"999999999999999999999999999999",
                                 "-604000"},
                      // Leading zeros change nothing.
                      NumberCase{U"0000000000000000000000000000000000000001:0:0", "6000"},
                      NumberCase{U"1000000000000000000000000000001:0:0", "604000"},
                      NumberCase{U"-" + std::u32string(400, U'9') + U":0:0", "-604000"},
                      NumberCase{U"0:0:" + std::u32string(100000, U'7'), "604000"}));

// Pieces of every length that cancel out to a small value, in digits of two scripts and with
// white space around them: the sum is exact however long they are.
std::vector<NumberCase> cancelling_cases() {
    std::vector<NumberCase> cases;
    for (const std::size_t zeros : {1, 17, 18, 19, 27, 36, 37, 100, 1000, 20000}) {
        const std::u32string tail(zeros, U'0');
        // -10^n minutes and 6 * 10^(n+3) + 171 centiseconds.
        cases.push_back({U"-1" + tail + U":0:6" + tail + U"171", "171"});
        // 10^n minutes and -6 * 10^(n+1) seconds.
        cases.push_back({U"1" + tail + U":-6" + tail + U"0:171", "171"});
        // The same with the weights the other way round, full-width digits and spaces.
        cases.push_back(
            {U" -\uFF11" + std::u32string(zeros, U'\uFF10') + U"\u3000: +6" + tail + U"0 :\t0",
             "0"});
        // Cancelling to nothing, and short of it by one minute.
        cases.push_back({U"-1" + tail + U":0:6" + tail + U"000" + U"\u3000", "0"});
        cases.push_back({U"-1" + tail + U"1:0:6" + tail + U"0000", "-6000"});
        // Not cancelling: far beyond the clamp either way.
        cases.push_back({U"1" + tail + U"00:6" + tail + U"000:0", "604000"});
        cases.push_back({U"-1" + tail + U"00:-6" + tail + U"000:0", "-604000"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cancelling, ParseThreshold, ::testing::ValuesIn(cancelling_cases()));

class ParseInterval : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseInterval, GivesOneIntegerOrFails) {
    const std::u32string& text = GetParam().text;
    EXPECT_EQ(as_decimal(parse_interval(checks::to_utf16(text).first)), GetParam().value)
        << describe(text.substr(0, 80));
    EXPECT_EQ(as_decimal(parse_interval_utf8(encode_text(text, "\n"))), GetParam().value)
        << describe(text.substr(0, 80));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInterval,
    ::testing::Values(NumberCase{U"2", "2"}, NumberCase{U" 3 ", "3"}, NumberCase{U"+4", "4"},
                      NumberCase{U"-1", "-1"}, NumberCase{U"0", "0"}, NumberCase{U"\uFF12", "2"},
                      NumberCase{U"\u30002\t", "2"},
                      NumberCase{U"9223372036854775807", "9223372036854775807"},
                      NumberCase{U"-9223372036854775808", "-9223372036854775808"},
                      // Clamped to the range of the type, which no count of lines leaves.
                      NumberCase{U"18446744073709551616", "9223372036854775807"},
                      NumberCase{std::u32string(50, U'9'), "9223372036854775807"},
                      NumberCase{U"-" + std::u32string(50, U'9'), "-9223372036854775808"},
                      NumberCase{U"000000000000000000000000000000003", "3"},
                      NumberCase{U"", std::nullopt}, NumberCase{U" ", std::nullopt},
                      NumberCase{U"2.0", std::nullopt}, NumberCase{U"two", std::nullopt},
                      NumberCase{U"1:0", std::nullopt}, NumberCase{U"+-2", std::nullopt},
                      NumberCase{U"2 2", std::nullopt}));

// The entry's form of a time that the chart sets, and parse_threshold reads back the same value.
TEST(ThresholdText, TwoDigitPiecesThatReadBack) {
    const std::vector<std::pair<Centiseconds, std::string>> cases = {
        {210, "00:02:10"},    {0, "00:00:00"},    {5, "00:00:05"},
        {6000, "01:00:00"},   {5999, "00:59:99"}, {LONGEST_PAUSE, "100:39:99"},
        {599999, "99:59:99"}, {-100, "00:00:00"}};
    for (const auto& [threshold, text] : cases) {
        EXPECT_EQ(threshold_text(threshold), text) << threshold;
        EXPECT_EQ(parse_threshold_utf8(text), std::max<Centiseconds>(threshold, 0)) << text;
    }
}

}  // namespace
}  // namespace quilmere::text
