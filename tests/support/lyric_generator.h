#pragma once

// The one maker of random lyric texts, for the tests, the benchmarks and the fuzzer's seeds. A
// seed gives the same texts with every standard library: picks are made with `%` on the raw
// output of the engine, never with a distribution.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace quilmere::testdata {

class LyricGenerator {
  public:
    explicit LyricGenerator(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[below(N)];
    }

    // A short text made to find faults: up to a dozen lines with every kind of line break and
    // white space, tags in four scripts with and without prefixes, pauses around the usual
    // thresholds and backwards, malformed tags, blank lines, characters beyond the BMP.
    std::u32string text();

    // The same in the LRC form: header lines, "[m:ss.xxx]" line tags and "<m:ss.xxx>" word tags
    // with every fraction length and digits of four scripts, empty timed lines, repeat lines,
    // end stamps, byte-order marks, malformed tags and headers, times around the thresholds.
    std::u32string lrc_text();

    // A text that both tag forms read alike, in the standard form's plain shape: "[mm:ss:SS]" tags
    // in ASCII digits, seconds below 60 and minutes below 100, without prefixes; words that
    // neither form takes for a tag or a header line; every kind of line break and white space,
    // blank lines, characters beyond the BMP.
    std::u32string plain_text();

    // Whether text() and lrc_text() hold blocks of one to four @ lines (song information, ruby
    // lines with tags in their reading and range fields, and lines that only look like @ lines)
    // at their start, between lines and at their end. Off at first: a seed then gives the texts
    // it always gave. In the LRC form a block that more lines follow is followed by a lyric line,
    // so that it never stands between a lyric line and its empty timed lines.
    void add_at_lines(bool on) { at_lines_ = on; }

    // A threshold near the pauses that text() makes, or an extreme.
    std::int64_t threshold();
    // An interval: mostly 2 to 4, sometimes 1, 0, negative or an extreme.
    std::int64_t line_count();

    // A long text in UTF-8 of at least `size` bytes, like a real lyric file: Japanese words, one
    // to eight time tags a line (some with a prefix such as [2|00:12:34]), pauses long and
    // short, some blank lines, a few lines without tags.
    std::string realistic_text(std::size_t size);

    // A long LRC text in UTF-8 of at least `size` bytes, like a real file: a few header lines,
    // then lines with a start tag, word tags now and then, an end stamp or an empty timed line
    // at some pauses, a few repeat lines.
    std::string realistic_lrc_text(std::size_t size);

  private:
    std::u32string lrc_line();
    std::u32string lrc_tag(char32_t open, char32_t close);
    static std::int64_t extreme();
    std::u32string line_break();
    std::u32string line();
    std::u32string white_space_run();
    std::u32string word();
    char32_t digit(int value);
    std::u32string field(int value);
    std::u32string tag();
    std::u32string malformed_tag();
    std::u32string plain_tag();
    std::u32string plain_word();
    std::u32string at_line(bool lrc);
    std::u32string at_block(bool lrc, bool more_follows);

    std::mt19937 engine_;
    int clock_ = 0;
    bool at_lines_ = false;
};

// LyricGenerator(seed).realistic_text(size): what the benchmarks measure with.
std::string make_lyrics(std::size_t size, std::uint32_t seed);
// LyricGenerator(seed).realistic_lrc_text(size).
std::string make_lrc_lyrics(std::size_t size, std::uint32_t seed);

}  // namespace quilmere::testdata
