#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quilmere::bench {

// A seeded, made-up lyric text in UTF-8 of at least `size` bytes: Japanese words, one to eight
// time tags a line (some with a prefix such as [2|00:12:34]), pauses long and short, some blank
// lines, a few lines without tags. The same seed gives the same text.
std::string make_lyrics(std::size_t size, std::uint32_t seed);

}  // namespace quilmere::bench
