// Balanced pages: the worked examples, in both forms and both encodings, and properties over
// random texts: no page over the interval, sizes within one between two pause breaks, the pause
// breaks where they were, and the plain output wherever no stretch needs balancing.

#include "text/lyrics/formatting/balanced_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "planted_songs.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace quilmere::text {
namespace {

std::u16string format16(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                        FormOptions options) {
    std::u16string output;
    format_stanzas(input, threshold, line_count, options,
                   [&output](std::u16string_view piece) { output += piece; });
    return output;
}

std::string format8(std::string_view input, Centiseconds threshold, LineCount line_count,
                    FormOptions options) {
    std::string output;
    format_stanzas_utf8(input, threshold, line_count, options,
                        [&output](std::string_view piece) { output += piece; });
    return output;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        text += (k > 0 ? "\n" : "") + lines[k];
    }
    return text;
}

struct BalanceCase {
    const char* name;
    TagForm form;
    std::vector<std::string> input;  // ASCII, joined with LF
    LineCount line_count;
    std::vector<std::string> output;
};

void PrintTo(const BalanceCase& c, std::ostream* out) {
    *out << c.name;
}

class BalancePages : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalancePages, CutsEachStretchEvenly) {
    const BalanceCase& c = GetParam();
    constexpr Centiseconds THRESHOLD = 210;
    const std::string input = joined(c.input);
    const FormOptions balanced(c.form, false, true);
    EXPECT_EQ(format8(input, THRESHOLD, c.line_count, balanced), joined(c.output));
    const std::u16string units(input.begin(), input.end());
    const std::string expected = joined(c.output);
    EXPECT_EQ(format16(units, THRESHOLD, c.line_count, balanced),
              std::u16string(expected.begin(), expected.end()));
}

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
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const auto lines = static_cast<LineCount>(k + 1);
        std::vector<LineCount> pages;
        for (LineCount page = 0, total = 0; total < lines; ++page) {
            pages.push_back(balanced_page_size(lines, 4, page));
            total += pages.back();
        }
        EXPECT_EQ(pages, sizes[k]) << lines << " lines";
    }
}

// The counted lines of each page, from the blank lines that the formatter puts in.
std::vector<LineCount> page_sizes(std::span<const FormLinePause> lines,
                                  const std::vector<FormStanzaBreak>& breaks) {
    std::vector<LineCount> pages;
    LineCount counted = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        counted += lines[i].kind == LineKind::lyric || lines[i].kind == LineKind::repeat ? 1 : 0;
        if (next < breaks.size() && breaks[next].after == i) {
            if (breaks[next].reason != BreakReason::headers) {
                pages.push_back(counted);
            }
            counted = 0;
            ++next;
        }
    }
    pages.push_back(counted);
    return pages;
}

std::vector<std::size_t> pause_breaks(const std::vector<FormStanzaBreak>& breaks) {
    std::vector<std::size_t> lines;
    for (const FormStanzaBreak& item : breaks) {
        if (item.reason == BreakReason::pause) {
            lines.push_back(item.after);
        }
    }
    return lines;
}

// Whether plain counting cuts some stretch into pages more than one line apart.
bool needs_balancing(const std::vector<LineCount>& sections, LineCount line_count) {
    for (const LineCount lines : sections) {
        const LineCount rest = line_count > 1 ? lines % line_count : 0;
        if (lines > line_count && rest != 0 && rest < line_count - 1) {
            return true;
        }
    }
    return false;
}

// The promises of balancing for one text, in UTF-16; empty when all hold.
std::string check_balance(std::u16string_view text, TagForm form, Centiseconds threshold,
                          LineCount line_count) {
    const std::vector<FormLinePause> lines = line_pauses(text, form);
    const Milliseconds threshold_ms = threshold_milliseconds(threshold);
    const auto plain = stanza_breaks(lines, threshold_ms, line_count);
    const auto balanced = stanza_breaks(lines, threshold_ms, line_count, true);
    if (pause_breaks(plain) != pause_breaks(balanced)) {
        return "the pause breaks moved";
    }
    // The pages within each stretch between pause breaks.
    const std::vector<LineCount> sections = pause_sections(lines, threshold_ms);
    const std::vector<LineCount> pages = page_sizes(lines, balanced);
    std::size_t page = 0;
    for (const LineCount section : sections) {
        LineCount total = 0;
        const LineCount largest = pages[page];
        for (; total < section && page < pages.size(); ++page) {
            total += pages[page];
            if (line_count >= 1 && pages[page] > line_count) {
                return "a page over the interval";
            }
            if (pages[page] > largest || pages[page] < largest - 1) {
                return "sizes more than one apart, or a longer page after a shorter";
            }
        }
        if (total != section) {
            return "pages across a pause break";
        }
    }
    const FormOptions off(form), on(form, false, true);
    const std::u16string output = format16(text, threshold, line_count, on);
    if (!needs_balancing(sections, line_count) &&
        output != format16(text, threshold, line_count, off)) {
        return "balancing changed a text that needs none";
    }
    // The formatter puts its blank lines where stanza_breaks says, and they explain themselves.
    if (count_stanza_breaks(line_pauses(std::u16string_view{output}, form), threshold_ms,
                            line_count, true) != balanced.size()) {
        return "formatting the output again breaks elsewhere";
    }
    for (const FormBlankLineReason& blank :
         explain_blank_lines(std::u16string_view{output}, form, threshold_ms, line_count, true)) {
        if (blank.reason == BreakReason::none) {
            return "a blank line of the output is not explained";
        }
    }
    if (format16(output, threshold, line_count, on) != output) {
        return "formatting the output again changes it";
    }
    return "";
}

TEST(BalancePagesProperties, StandardFormOnRandomTexts) {
    std::uint32_t balanced = 0;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        testdata::LyricGenerator generator(seed);
        const std::u32string text = generator.text();
        const Centiseconds threshold = generator.threshold();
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
        const testdata::PlantedSong song = testdata::planted_song(seed, TagForm::lrc, 1.0);
        const std::u16string converted = checks::to_utf16(checks::model_decode(song.text)).first;
        const Centiseconds threshold = 50 + static_cast<Centiseconds>(seed % 300);
        const LineCount line_count = static_cast<LineCount>(seed % 6);
        EXPECT_EQ(check_balance(converted, TagForm::lrc, threshold, line_count), "")
            << "seed " << seed;
    }
}

}  // namespace
}  // namespace quilmere::text
