// Balanced pages: the worked examples, in both forms and both encodings, and properties over
// random texts: no page over the interval, sizes within one between two pause breaks, the pause
// breaks where they were, and the plain output wherever no stretch needs balancing.

#include "text/lyrics/formatting/balanced_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "balance_checks.h"
#include "lyric_generator.h"
#include "planted_songs.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/pauses/pauses.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace quilmere::text {
namespace {

using checks::check_balance;
using checks::format16;
using checks::needs_balancing;

// The same through the UTF-8 entry point, so that one set of expected lines can be held against
// both encodings.
std::string format8(std::string_view input, Centiseconds threshold, LineCount line_count,
                    FormOptions options) {
    std::string output;
    format_stanzas_utf8(input, threshold, line_count, options,
                        [&output](std::string_view piece) { output += piece; });
    return output;
}

// LF goes in front of each line but the first, so the text does not end in a break of its own. An
// empty element becomes a blank line: {"a", "", "b"} gives "a\n\nb".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        text += (k > 0 ? "\n" : "") + lines[k];
    }
    return text;
}

// One worked example. An empty string in output stands for a blank line that the formatter must
// put in.
struct BalanceCase {
    const char* name;
    TagForm form;
    std::vector<std::string> input;  // ASCII, joined with LF
    LineCount line_count;
    std::vector<std::string> output;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const BalanceCase& c, std::ostream* out) {
    *out << c.name;
}

class BalancePages : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalancePages, CutsEachStretchEvenly) {
    const BalanceCase& c = GetParam();
    // In centiseconds. 2.10 s lies between the gaps of 0.20 s in the pause case and its one gap of
    // 3.80 s, so only that gap breaks.
    constexpr Centiseconds THRESHOLD = 210;
    const std::string input = joined(c.input);
    // The third argument turns balancing on.
    const FormOptions balanced(c.form, false, true);
    EXPECT_EQ(format8(input, THRESHOLD, c.line_count, balanced), joined(c.output));
    // Widening char by char gives right UTF-16 only because the cases are ASCII. A byte from 80 up
    // would not become the character it belongs to.
    const std::u16string units(input.begin(), input.end());
    const std::string expected = joined(c.output);
    EXPECT_EQ(format16(units, THRESHOLD, c.line_count, balanced),
              std::u16string(expected.begin(), expected.end()));
}

// Plain counting would cut five lines at most four a page into 4 + 1, where the balanced result is
// 3 + 2. Seven lines at most three need three pages and make 3 + 2 + 2 instead of 3 + 3 + 1. Eight
// at most four already come out even, so that output equals the plain one. A new case must keep
// its input ASCII and suit the one threshold that the test uses.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalancePages,
    ::testing::Values(
        BalanceCase{"five_lines_at_most_four",
                    TagForm::standard,
                    {"a", "b", "c", "d", "e"},
                    4,
                    {"a", "b", "c", "", "d", "e"}},
        BalanceCase{"seven_lines_at_most_three",
                    TagForm::standard,
                    {"a", "b", "c", "d", "e", "f", "g"},
                    3,
                    {"a", "b", "c", "", "d", "e", "", "f", "g"}},
        BalanceCase{"eight_lines_at_most_four_as_today",
                    TagForm::standard,
                    {"a", "b", "c", "d", "e", "f", "g", "h"},
                    4,
                    {"a", "b", "c", "d", "", "e", "f", "g", "h"}},
        BalanceCase{
            "at_most_one_line", TagForm::standard, {"a", "b", "c"}, 1, {"a", "", "b", "", "c"}},
        BalanceCase{"interval_zero_as_today",
                    TagForm::standard,
                    {"a", "b", "c"},
                    0,
                    {"a", "", "b", "", "c"}},
        BalanceCase{
            "fewer_lines_than_a_page", TagForm::standard, {"a", "b", "c"}, 4, {"a", "b", "c"}},
        // The pause after b (1.20 to 5.00) breaks; the five lines after it make 3 + 2.
        BalanceCase{"pause_breaks_stay_and_part_the_stretches",
                    TagForm::standard,
                    {"[00:01:00]a", "[00:01:20]b", "[00:05:00]c", "[00:05:20]d", "[00:05:40]e",
                     "[00:05:60]f", "[00:05:80]g"},
                    4,
                    {"[00:01:00]a", "[00:01:20]b", "", "[00:05:00]c", "[00:05:20]d", "[00:05:40]e",
                     "", "[00:05:60]f", "[00:05:80]g"}},
        // Header and empty timed lines count towards no page.
        BalanceCase{"lrc_counts_lyric_lines_only",
                    TagForm::lrc,
                    {"[ti:x]", "[00:01.00]a", "[00:01.50]b", "[00:02.00]", "[00:02.50]c",
                     "[00:03.00]d", "[00:04.00]e"},
                    4,
                    {"[ti:x]", "", "[00:01.00]a", "[00:01.50]b", "[00:02.00]", "[00:02.50]c", "",
                     "[00:03.00]d", "[00:04.00]e"}}));

TEST(BalancedPageSize, LongerPagesFirst) {
    // Sections of 1 to 9 lines with at most 4 a page.
    const std::vector<std::vector<LineCount>> sizes = {{1},    {2},    {3},    {4},      {3, 2},
                                                       {3, 3}, {4, 3}, {4, 4}, {3, 3, 3}};
    // Row k is for a section of k + 1 lines.
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const auto lines = static_cast<LineCount>(k + 1);
        std::vector<LineCount> pages;
        // Asks for one page after another until the sizes cover the section. This ends only if the
        // sizes are positive; a size too large overshoots the total and shows in the comparison
        // below.
        for (LineCount page = 0, total = 0; total < lines; ++page) {
            pages.push_back(balanced_page_size(lines, 4, page));
            total += pages.back();
        }
        EXPECT_EQ(pages, sizes[k]) << lines << " lines";
    }
}

TEST(BalancePagesProperties, StandardFormOnRandomTexts) {
    // Counts the texts that plain counting would cut unevenly. Without this the test could pass
    // although balancing never came into play.
    std::uint32_t balanced = 0;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        testdata::LyricGenerator generator(seed);
        const std::u32string text = generator.text();
        const Centiseconds threshold = generator.threshold();
        // A draw of 0 gives an interval of -1, for which needs_balancing is false and the page
        // limit is not checked.
        const LineCount line_count = static_cast<LineCount>(generator.below(7)) - 1;
        const std::u16string units = checks::to_utf16(text).first;
        EXPECT_EQ(check_balance(units, TagForm::standard, threshold, line_count), "")
            << "seed " << seed << ": " << checks::describe(text) << " threshold " << threshold
            << " interval " << line_count;
        const auto lines = line_pauses(std::u16string_view{units}, TagForm::standard);
        balanced +=
            needs_balancing(pause_sections(lines, threshold_milliseconds(threshold)), line_count)
                ? 1
                : 0;
    }
    // The random texts reach the cases that balancing changes.
    EXPECT_GT(balanced, 50u);
}

TEST(BalancePagesProperties, LrcFormOnPlantedSongs) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        // A ratio of 1 brings the pauses inside stanzas and those between them close together, so
        // the threshold need not part the two groups.
        const testdata::PlantedSong song = testdata::planted_song(seed, TagForm::lrc, 1.0);
        const std::u16string converted = checks::to_utf16(checks::model_decode(song.text)).first;
        // Seeds 1 to 200 give thresholds of 51 to 250 centiseconds and, below, intervals of 0 to
        // 5. Both follow from the seed, so the seed alone repeats a failure.
        const Centiseconds threshold = 50 + static_cast<Centiseconds>(seed % 300);
        const LineCount line_count = static_cast<LineCount>(seed % 6);
        EXPECT_EQ(check_balance(converted, TagForm::lrc, threshold, line_count), "")
            << "seed " << seed;
    }
}

}  // namespace
}  // namespace quilmere::text
