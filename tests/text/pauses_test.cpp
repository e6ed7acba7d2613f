// The pauses after the lines of small texts, the reasons for the blank lines the formatter puts
// in, and what explains the blank lines of a text as it stands.

#include "text/lyrics/pauses/pauses.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pause_checks.h"

namespace quilmere::text {

namespace {

// Feeds small lyric texts to line_pauses and passes the measured pauses on to stanza_breaks and
// count_stanza_breaks, while a second table gives texts with blank lines to explain_blank_lines.
// Both tables state their offsets in code points, and the tests map them to UTF-16 units before
// comparing. The texts of the first table also go through check_pauses, which holds the results
// against a model and the formatter's own output. Separate tests cover line_times and
// seconds_text. Times are in centiseconds, so this threshold is 2.10 s.
constexpr Centiseconds DEFAULT_THRESHOLD = 210;

// Prints the raw centiseconds, so a failure message does not depend on seconds_text, which is
// itself tested below.
std::string pause_text(const std::optional<Centiseconds>& pause) {
    return pause ? std::to_string(*pause) : "none";
}

const char* reason_name(BreakReason reason) {
    return reason == BreakReason::pause ? "pause" : reason == BreakReason::count ? "count" : "none";
}

const char* cause_name(BlankLineCause cause) {
    return cause == BlankLineCause::pause   ? "pause"
           : cause == BlankLineCause::count ? "count"
                                            : "by hand";
}

}  // namespace

// Found by argument-dependent lookup, so beside the types they print.
void PrintTo(const LinePause& line, std::ostream* out) {
    *out << "{line " << line.line << " at " << line.start << ", pause " << pause_text(line.pause)
         << "}";
}

// `after` is an index into the list of non-blank lines, not a line number of the text; the two
// differ as soon as the text has blank lines.
void PrintTo(const StanzaBreak& item, std::ostream* out) {
    *out << "{after " << item.after << ", " << reason_name(item.reason) << " "
         << pause_text(item.pause) << "}";
}

// Here `line` does count every line of the text, blank ones included, and `start` is the offset of
// the blank line itself.
void PrintTo(const BlankLineReason& blank, std::ostream* out) {
    *out << "{line " << blank.line << " at " << blank.start << ", " << cause_name(blank.cause)
         << " " << pause_text(blank.pause) << "}";
}

namespace {

// One text with the pauses and the breaks expected from it. Starts in `pauses` count code points,
// and `after` in `breaks` indexes `pauses`.
struct PauseCase {
    const char* name;
    std::u32string text;
    Centiseconds threshold;
    // A break by count comes after this many non-blank lines since the last break, unless no line
    // follows.
    LineCount line_count;
    std::vector<LinePause> pauses;
    std::vector<StanzaBreak> breaks;
};

// Without this gtest would fall back to dumping the bytes of the struct.
void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.name;
}

class LinePauses : public ::testing::TestWithParam<PauseCase> {};

// Each stage gets the result of the one before, so a wrong pause can make the later expectations
// fail as well; the first failure is the one to read. The closing check_pauses also types one
// blank line by hand into the formatted text, at line index 1 where there is one.
TEST_P(LinePauses, MeasuresAndExplainsTheBreaks) {
    const PauseCase& c = GetParam();
    // Offsets in the cases count code points; the editors' UTF-16 counts code units.
    const auto [units, offsets] = checks::to_utf16(c.text);
    // The measured pauses, not those of the table, go into stanza_breaks below.
    const std::vector<LinePause> pauses = line_pauses(std::u16string_view{units});
    EXPECT_EQ(pauses, checks::with_starts_mapped(c.pauses, offsets));
    EXPECT_EQ(stanza_breaks(pauses, c.threshold, c.line_count), c.breaks);
    EXPECT_EQ(count_stanza_breaks(pauses, c.threshold, c.line_count), c.breaks.size());
    // The same agreements with the formatter that the random texts go through.
    EXPECT_EQ(checks::check_pauses(c.text, c.threshold, c.line_count, 1), "");
}

// The missing pause, not BreakReason::none. Being a plain nullopt, it fits the optional pause of
// all three result types.
constexpr auto none = std::nullopt;
constexpr BreakReason PAUSE = BreakReason::pause;
constexpr BreakReason COUNT = BreakReason::count;

// A pause runs from the last tag of a line to the first tag of the next non-blank line, so the
// last line has none. In last_tag_to_first_tag that is 200 - 100 = 100, then 910 - 900 = 10. In
// pause_restarts_the_count the pause of 500 breaks after index 0, and the count of two starts
// again and breaks after index 2, not 1. In blank_lines_in_the_input_are_passed_over the line
// numbers 0, 3 and 4 still count the blank lines, and each \r\n adds two to the offsets.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinePauses,
    ::testing::Values(PauseCase{"empty_text", U"", DEFAULT_THRESHOLD, 2, {}, {}},
                      PauseCase{"only_blank_lines", U" \n\u3000\n", DEFAULT_THRESHOLD, 2, {}, {}},
                      PauseCase{"no_tags_break_by_count",
                                U"a\nb\nc",
                                DEFAULT_THRESHOLD,
                                2,
                                {{0, 0, none}, {1, 2, none}, {2, 4, none}},
                                {{1, COUNT, none}}},
                      PauseCase{"one_tag_gives_no_pause",
                                U"[00:01:00]a\nb",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, none}, {1, 12, none}},
                                {}},
                      PauseCase{"last_tag_to_first_tag",
                                U"[00:00:00]a[00:01:00]\n[00:02:00]b[00:09:00]\nc[00:09:10]",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, 100}, {1, 22, 10}, {2, 44, none}},
                                {}},
                      PauseCase{"pause_equal_to_threshold_breaks",
                                U"[00:01:00]a\n[00:03:10]b",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, 210}, {1, 12, none}},
                                {{0, PAUSE, 210}}},
                      PauseCase{"pause_one_below_threshold_does_not",
                                U"[00:01:00]a\n[00:03:09]b",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, 209}, {1, 12, none}},
                                {}},
                      PauseCase{"prefixed_tags",
                                U"[2|00:01:00]a[12|00:01:50]\n[3|00:04:00]b",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, 250}, {1, 27, none}},
                                {{0, PAUSE, 250}}},
                      PauseCase{"full_width_digits",
                                U"[00:00:00]a\n[\uFF10\uFF10:\uFF10\uFF15:\uFF10\uFF10]b",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, 500}, {1, 12, none}},
                                {{0, PAUSE, 500}}},
                      PauseCase{"malformed_tag_carries_no_time",
                                U"[00:00:00]a\n[0:30:00]b",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, none}, {1, 12, none}},
                                {}},
                      PauseCase{"blank_lines_in_the_input_are_passed_over",
                                U"[00:00:00]a\r\n\r\n  \r\n[00:05:00]b  \nc",
                                DEFAULT_THRESHOLD,
                                2,
                                {{0, 0, 500}, {3, 19, none}, {4, 33, none}},
                                {{0, PAUSE, 500}}},
                      PauseCase{"negative_pause_does_not_break",
                                U"[01:00:00]a\n[00:00:00]b",
                                DEFAULT_THRESHOLD,
                                4,
                                {{0, 0, -6000}, {1, 12, none}},
                                {}},
                      PauseCase{"negative_pause_at_a_negative_threshold",
                                U"[01:00:00]a\n[00:00:00]b",
                                -6000,
                                4,
                                {{0, 0, -6000}, {1, 12, none}},
                                {{0, PAUSE, -6000}}},
                      PauseCase{"pause_is_the_reason_where_the_count_breaks_too",
                                U"x\n[00:00:00]a\n[00:05:00]b\n[00:05:10]c",
                                DEFAULT_THRESHOLD,
                                2,
                                {{0, 0, none}, {1, 2, 500}, {2, 14, 10}, {3, 26, none}},
                                {{1, PAUSE, 500}}},
                      PauseCase{"pause_restarts_the_count",
                                U"[00:00:00]a\n[00:05:00]b\n[00:05:10]c\n[00:05:20]d",
                                DEFAULT_THRESHOLD,
                                2,
                                {{0, 0, 500}, {1, 12, 10}, {2, 24, 10}, {3, 36, none}},
                                {{0, PAUSE, 500}, {2, COUNT, 10}}},
                      PauseCase{"interval_one_breaks_after_every_line",
                                U"[00:00:00]a\n[00:00:10]b",
                                DEFAULT_THRESHOLD,
                                1,
                                {{0, 0, 10}, {1, 12, none}},
                                {{0, COUNT, 10}}}));

// UTF-16 offsets count code units: a character outside the BMP takes two.
TEST(LinePauses, Utf16OffsetsCountCodeUnits) {
    // The note takes units 0 and 1, the tag 2 to 11, and the two breaks 12 and 13, so the second
    // timed line starts at 14; counted in code points it would be 13.
    const std::u16string text = u"\U0001F3B5[00:00:00]\n\n[00:03:00]\U0001F3B5";
    EXPECT_EQ(line_pauses(std::u16string_view{text}),
              (std::vector<LinePause>{{0, 0, 300}, {2, 14, none}}));
}

TEST(LineTimes, FirstAndLastTagOfTheLineUpToItsBreak) {
    // The number before the bar is not part of the time, and white space after the last tag
    // changes nothing.
    EXPECT_EQ(line_times(std::u16string_view{u"[1|00:00:05]a[00:00:07]\u3000"}), (LineTimes{5, 7}));
    // The tag after the break belongs to the next line, so the single tag left is both first and
    // last.
    EXPECT_EQ(line_times(std::u16string_view{u"a[00:00:01]\n[00:00:02]"}), (LineTimes{1, 1}));
    // One-digit minutes make no tag, which leaves both times empty.
    EXPECT_EQ(line_times(std::string_view{"[0:00:01]"}), (LineTimes{}));
}

TEST(SecondsText, TwoDecimalsAndASign) {
    // -5 needs its sign written apart from the whole seconds, since -5 / 100 is 0 and would lose
    // it. The smallest value has no positive counterpart in the type, so simply negating it would
    // overflow.
    const std::vector<std::pair<Centiseconds, std::string>> cases = {
        {325, "3.25"},
        {210, "2.10"},
        {5, "0.05"},
        {0, "0.00"},
        {-5, "-0.05"},
        {-6000, "-60.00"},
        {123456, "1234.56"},
        {std::numeric_limits<Centiseconds>::max(), "92233720368547758.07"},
        {std::numeric_limits<Centiseconds>::min(), "-92233720368547758.08"}};
    for (const auto& [centiseconds, text] : cases) {
        EXPECT_EQ(seconds_text(centiseconds), text);
    }
}

// One text with the reasons expected for its blank lines, in order. There is no threshold field,
// as each case is judged at DEFAULT_THRESHOLD, and the starts count code points.
struct BlankCase {
    const char* name;
    std::u32string text;
    LineCount line_count;
    std::vector<BlankLineReason> blanks;
};

void PrintTo(const BlankCase& c, std::ostream* out) {
    *out << c.name;
}

class BlankLines : public ::testing::TestWithParam<BlankCase> {};

// Only the UTF-16 form is asked here; check_pauses compares the UTF-8 form on formatted text.
TEST_P(BlankLines, ExplainedAsTheTextStands) {
    const BlankCase& c = GetParam();
    const auto [units, offsets] = checks::to_utf16(c.text);
    EXPECT_EQ(explain_blank_lines(std::u16string_view{units}, DEFAULT_THRESHOLD, c.line_count),
              checks::with_starts_mapped(c.blanks, offsets));
}

constexpr BlankLineCause BY_PAUSE = BlankLineCause::pause;
constexpr BlankLineCause BY_COUNT = BlankLineCause::count;
constexpr BlankLineCause BY_HAND = BlankLineCause::by_hand;

// Only the first blank line of a run can have the formatter's reason. In the second case the count
// of two is full after B, so the line at 6 is by count and the one at 7, holding just a wide
// space, is by hand. It is full again after D, but no line follows, so the blank line at 13 is by
// hand too. A line by hand still reports the pause around it, as the 500 in
// second_blank_line_of_a_pause shows, and has none when no line comes before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, BlankLines,
    ::testing::Values(
        BlankCase{"formatted_output",
                  U"[00:00:00]A\n[00:00:50]B\n\n[00:01:00]C\n\n[00:05:00]D",
                  2,
                  {{2, 24, BY_COUNT, 50}, {4, 37, BY_PAUSE, 400}}},
        BlankCase{"typed_by_hand_around_the_formatter's",
                  U"\nA\n\nB\n\n\u3000\nC\nD\n\n",
                  2,
                  {{0, 0, BY_HAND, none},
                   {2, 3, BY_HAND, none},
                   {4, 6, BY_COUNT, none},
                   {5, 7, BY_HAND, none},
                   {8, 13, BY_HAND, none}}},
        // The formatter would break after B, where the user removed the blank line, not
        // after C.
        BlankCase{"judged_on_the_lines_as_they_stand", U"A\nB\nC\n\nD", 2, {{3, 6, BY_HAND, none}}},
        BlankCase{"second_blank_line_of_a_pause",
                  U"[00:00:00]A\n\n \n[00:05:00]B",
                  4,
                  {{1, 12, BY_PAUSE, 500}, {2, 13, BY_HAND, 500}}},
        BlankCase{"no_blank_lines", U"A\nB\nC", 2, {}}));

}  // namespace
}  // namespace quilmere::text
