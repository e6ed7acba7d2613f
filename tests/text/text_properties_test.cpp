// Seeded random lyric texts through both transforms, the tag search and the pause measures,
// compared with the step-by-step models and checked for the promises every output keeps.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "pause_checks.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

// Picks are made with `%` on the raw engine output so that a seed gives the same texts with
// every standard library.
class LyricGenerator {
  public:
    explicit LyricGenerator(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[below(N)];
    }

    std::u32string text() {
        std::u32string text;
        clock_ = static_cast<int>(below(3000));
        const std::uint32_t lines = below(12);
        for (std::uint32_t i = 0; i < lines; ++i) {
            text += line();
            text += line_break();
        }
        if (chance(50)) {
            text += line();  // no break after the last line
        }
        return text;
    }

    // A threshold near the pauses the texts make, or an extreme.
    WideInt threshold() {
        switch (below(6)) {
            case 0:
                return 0;
            case 1:
                return -WideInt{below(300)};
            case 2:
                return extreme();
            case 3:
                return -extreme();
            default:
                return below(400);
        }
    }

    WideInt line_count() {
        static constexpr std::array<int, 9> COUNTS = {2, 3, 4, 2, 3, 4, 1, 0, -3};
        if (chance(5)) {
            return chance(50) ? extreme() : -extreme();
        }
        return pick(COUNTS);
    }

  private:
    static WideInt extreme() { return WideInt{1'000'000'000'000'000'000} * 1'000'000'000'000; }

    std::u32string line_break() {
        static constexpr std::array<std::u32string_view, 14> BREAKS = {
            U"\n",     U"\n",     U"\r\n",   U"\r\n", U"\r", U"\r\r\n", U"\n\r",
            U"\u2028", U"\u2029", U"\u0085", U"\v",   U"\f", U"\x1C",   U"\x1E"};
        return std::u32string(pick(BREAKS));
    }

    std::u32string line() {
        std::u32string line;
        if (chance(15)) {
            return white_space_run();  // a blank line
        }
        const std::uint32_t parts = 1 + below(7);
        for (std::uint32_t i = 0; i < parts; ++i) {
            switch (below(8)) {
                case 0:
                case 1:
                    line += tag();
                    break;
                case 2:
                    line += malformed_tag();
                    break;
                case 3:
                    line += white_space_run();
                    break;
                default:
                    line += word();
                    break;
            }
        }
        return line;
    }

    std::u32string white_space_run() {
        static constexpr std::array<char32_t, 19> SPACES = {
            U' ',      U' ',      U'\t',     U'\u3000', U'\u3000', U'\u00A0', U'\x1F',
            U'\u1680', U'\u2000', U'\u2005', U'\u200A', U'\u202F', U'\u205F', U'\x1D',
            U'\v',     U'\u2028', U'\u0085', U'\u3000', U'\x1C'};
        std::u32string run;
        const std::uint32_t length = below(4);
        for (std::uint32_t i = 0; i < length; ++i) {
            // Line breaks among the spaces cut the line here, which is part of the test.
            const char32_t c = pick(SPACES);
            if (!is_line_break(c) || chance(20)) {
                run += c;
            }
        }
        return run;
    }

    std::u32string word() {
        static constexpr std::array<char32_t, 26> LETTERS = {
            U'あ',         U'い',         U'う',         U'恋',     U'空',    U'夢',     U'ッ',
            U'ー',         U'ア',         U'a',          U'Z',      U'!',     U'\u200B', U'\uFEFF',
            U'\U0001F600', U'\U0001F3B5', U'\U00020BB7', U'[',      U']',     U'|',      U':',
            U'7',          U'\uFF17',     U'\U000104A3', U'\uFF3B', U'\uFF1A'};
        std::u32string word;
        const std::uint32_t length = 1 + below(6);
        for (std::uint32_t i = 0; i < length; ++i) {
            word += pick(LETTERS);
        }
        return word;
    }

    // A digit of value `value` in ASCII, full width, Arabic-Indic or Osmanya.
    char32_t digit(int value) {
        static constexpr std::array<char32_t, 6> ZEROS = {U'0',      U'0',      U'0',
                                                          U'\uFF10', U'\u0660', U'\U000104A0'};
        return pick(ZEROS) + static_cast<char32_t>(value);
    }

    std::u32string field(int value) { return {digit(value / 10), digit(value % 10)}; }

    std::u32string tag() {
        // Times mostly move forward by pauses around the thresholds, sometimes back.
        clock_ += chance(10) ? -static_cast<int>(below(500)) : static_cast<int>(below(400));
        if (clock_ < 0 || clock_ > 603999) {
            clock_ = static_cast<int>(below(6000));
        }
        std::u32string tag = U"[";
        if (chance(25)) {
            const std::uint32_t prefix = 1 + below(3);
            for (std::uint32_t i = 0; i < prefix; ++i) {
                tag += digit(static_cast<int>(below(10)));
            }
            tag += U'|';
        }
        tag += field(clock_ / 6000) + U":" + field(clock_ / 100 % 60) + U":" + field(clock_ % 100);
        tag += U']';
        return tag;
    }

    // A tag with one character dropped, doubled or replaced.
    std::u32string malformed_tag() {
        std::u32string broken = tag();
        const std::size_t at = below(static_cast<std::uint32_t>(broken.size()));
        static constexpr std::array<char32_t, 6> REPLACEMENTS = {U'x', U'[', U'|',
                                                                 U':', U'1', U'\u3000'};
        switch (below(3)) {
            case 0:
                broken.erase(at, 1);
                break;
            case 1:
                broken.insert(at, 1, broken[at]);
                break;
            default:
                broken[at] = pick(REPLACEMENTS);
                break;
        }
        return broken;
    }

    std::mt19937 engine_;
    int clock_ = 0;
};

class RandomLyrics : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomLyrics, TransformsKeepTheirPromises) {
    LyricGenerator generator(GetParam());
    for (int i = 0; i < 1000; ++i) {
        const std::u32string text = generator.text();
        const WideInt threshold = generator.threshold();
        const WideInt line_count = generator.line_count();
        const std::string problem = checks::check_transforms(text, threshold, line_count);
        ASSERT_EQ(problem, "") << "seed " << GetParam() << ", case " << i;
    }
}

// The pauses and the reasons for the blank lines agree with the formatter on every text.
TEST_P(RandomLyrics, PausesExplainTheFormattedText) {
    LyricGenerator generator(GetParam());
    for (int i = 0; i < 1000; ++i) {
        const std::u32string text = generator.text();
        const WideInt threshold = generator.threshold();
        const WideInt line_count = generator.line_count();
        const std::string problem =
            checks::check_pauses(text, threshold, line_count, generator.below(30));
        ASSERT_EQ(problem, "") << "seed " << GetParam() << ", case " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomLyrics, ::testing::Values(1u, 2u, 3u, 20240601u));

// Random code units, lone and paired surrogates among them, near the characters of a tag.
TEST(RandomUtf16, TagSearchCountsCodeUnits) {
    static constexpr std::array<char16_t, 14> UNITS = {u'[',   u']',   u'|',      u':',  u'0',
                                                       u'1',   u'9',   u'\uFF10', u'x',  0xD835,
                                                       0xDFCE, 0xD801, 0xDCA0,    0xDE00};
    LyricGenerator generator(7);
    for (int i = 0; i < 3000; ++i) {
        std::u16string units;
        const std::uint32_t length = generator.below(40);
        for (std::uint32_t k = 0; k < length; ++k) {
            units += generator.pick(UNITS);
        }
        // Complete tags now and then, so that matches are common.
        if (generator.chance(50)) {
            units.insert(generator.below(static_cast<std::uint32_t>(units.size()) + 1),
                         generator.chance(50) ? u"[12:34:56]" : u"[\U0001D7CF|00:00:01]");
        }
        ASSERT_EQ(checks::check_utf16_search(units), "") << "case " << i;
    }
}

}  // namespace
}  // namespace quilmere::text
