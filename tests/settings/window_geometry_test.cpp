/*
 * Checks that window geometry text is read and written by the same rules. Strings go through
 * parse_geometry(), each with the geometry it must give or nullopt for a refusal; numbers go
 * through format_geometry() and then back through the parser. The PrintTo overloads let GoogleTest
 * show readable values when a case fails.
 */
#include "settings/window_geometry.h"

#include <gtest/gtest.h>

namespace quilmere::settings {

// GoogleTest finds this by argument-dependent lookup, so it stays outside the unnamed namespace.
// The first sign names the edge and the number keeps its own: x = -8 from the left prints as +-8.
void PrintTo(const WindowGeometry& g, std::ostream* os) {
    *os << g.width << 'x' << g.height;
    if (g.has_position) {
        *os << (g.x_from_right ? '-' : '+') << g.x << (g.y_from_bottom ? '-' : '+') << g.y;
    }
}

namespace {

struct ParseCase {
    const char* text;
    std::optional<WindowGeometry> expected;
};

WindowGeometry size_only(int width, int height) {
    return {width, height};
}

// The true in third place is has_position. x and y keep their own signs; the two flags only tell
// which edge they count from.
WindowGeometry placed(int width, int height, int x, int y, bool from_right = false,
                      bool from_bottom = false) {
    return {width, height, true, x, y, from_right, from_bottom};
}

// The quotes make a leading or trailing space visible in a failure.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseGeometry : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseGeometry, GivesTheExpectedGeometry) {
    EXPECT_EQ(parse_geometry(GetParam().text), GetParam().expected);
}

// The first sign picks the edge and a second one belongs to the number: 800x600--5+0 is x = -5
// counted from the right. 100000 is still taken, and +0+0 counts as a position.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseGeometry,
    ::testing::Values(ParseCase{"1400x900", size_only(1400, 900)},
                      ParseCase{"1x1", size_only(1, 1)},
                      ParseCase{"100000x100000", size_only(100000, 100000)},
                      ParseCase{"0800x0600", size_only(800, 600)},
                      ParseCase{"800x600+10+20", placed(800, 600, 10, 20)},
                      ParseCase{"800x600+0+0", placed(800, 600, 0, 0)},
                      ParseCase{"800x600-10-20", placed(800, 600, 10, 20, true, true)},
                      ParseCase{"800x600+10-20", placed(800, 600, 10, 20, false, true)},
                      ParseCase{"800x600-10+20", placed(800, 600, 10, 20, true, false)},
                      ParseCase{"1400x900+-8+20", placed(1400, 900, -8, 20)},
                      ParseCase{"1400x900+-8+-31", placed(1400, 900, -8, -31)},
                      ParseCase{"800x600--5+0", placed(800, 600, -5, 0, true, false)},
                      ParseCase{"800x600+100000+-100000", placed(800, 600, 100000, -100000)}));

// A size is at least 1 and has no sign, and a position needs both numbers. 100001 is one past the
// limit; the long row of nines does not even fit 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Refused, ParseGeometry,
    ::testing::Values(
        ParseCase{"", std::nullopt}, ParseCase{"x", std::nullopt}, ParseCase{"1400", std::nullopt},
        ParseCase{"1400x", std::nullopt}, ParseCase{"x900", std::nullopt},
        ParseCase{"1400X900", std::nullopt}, ParseCase{"0x900", std::nullopt},
        ParseCase{"1400x0", std::nullopt}, ParseCase{"-1400x900", std::nullopt},
        ParseCase{"+1400x900", std::nullopt}, ParseCase{"100001x900", std::nullopt},
        ParseCase{"1400x99999999999999999999", std::nullopt}, ParseCase{" 1400x900", std::nullopt},
        ParseCase{"1400x900 ", std::nullopt}, ParseCase{"1400 x 900", std::nullopt},
        ParseCase{"1400x900+10", std::nullopt}, ParseCase{"1400x900+10+", std::nullopt},
        ParseCase{"1400x900++10+20", std::nullopt}, ParseCase{"1400x900+10+20+30", std::nullopt},
        ParseCase{"1400x900+1.5+2", std::nullopt}, ParseCase{"1400x900+100001+0", std::nullopt},
        ParseCase{"1400x900+0+-100001", std::nullopt}, ParseCase{"=1400x900", std::nullopt},
        ParseCase{"1400x900x2", std::nullopt},
        ParseCase{"１４００x９００", std::nullopt},  // full-width digits
        ParseCase{"abc", std::nullopt}));

struct FormatCase {
    int width, height, x, y;
    const char* expected;
};

class FormatGeometry : public ::testing::TestWithParam<FormatCase> {};

// The round trip expects both edge flags to be false, since even a negative position is written
// after a plus sign.
TEST_P(FormatGeometry, WritesPlusSignsAndKeepsMinusSigns) {
    const FormatCase& c = GetParam();
    const std::string text = format_geometry(c.width, c.height, c.x, c.y);
    EXPECT_EQ(text, c.expected);
    // What is written reads back as the same absolute position.
    EXPECT_EQ(parse_geometry(text), placed(c.width, c.height, c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(Table, FormatGeometry,
                         ::testing::Values(FormatCase{1400, 900, 0, 0, "1400x900+0+0"},
                                           FormatCase{800, 600, 10, 20, "800x600+10+20"},
                                           FormatCase{1400, 900, -8, 20, "1400x900+-8+20"},
                                           FormatCase{1400, 900, 20, -8, "1400x900+20+-8"},
                                           FormatCase{1, 1, -1920, -1080, "1x1+-1920+-1080"}));

}  // namespace
}  // namespace quilmere::settings
