#pragma once

// The benchmarks' song with a timing: 100,000 lines whose times run forward throughout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "lyric_generator.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::bench {

inline constexpr std::size_t FORWARD_SONG_LINES = 100'000;

// A song of FORWARD_SONG_LINES lines whose times run forward throughout, as a text with a timing
// must (the benchmarks' usual lyrics start over after 100 minutes): pages of a few lines between
// blank lines, Japanese words, now and then word tags (mid-line tags in the standard form) and an
// end tag. Standard tags step by centiseconds, so that 100,000 lines fit into their 100 minutes.
inline std::string forward_song(quilmere::text::TagForm form) {
    static constexpr std::array<std::string_view, 8> WORDS = {"夜空", "の",   "歌", "星",
                                                              "が",   "光る", "君", "と"};
    quilmere::testdata::LyricGenerator random(1);
    const bool lrc = form == quilmere::text::TagForm::lrc;
    std::string out;
    long now = 0;  // in the form's unit
    char tag[32];
    const auto append_time = [&](char open, char close) {
        if (lrc) {
            std::snprintf(tag, sizeof tag, "%c%02ld:%02ld.%02ld%c", open, now / 60000,
                          now / 1000 % 60, now / 10 % 100, close);
        } else {
            std::snprintf(tag, sizeof tag, "[%02ld:%02ld:%02ld]", now / 6000, now / 100 % 60,
                          now % 100);
        }
        out += tag;
    };
    for (std::size_t line = 0; line < FORWARD_SONG_LINES; ++line) {
        if (random.chance(25)) {
            out += '\n';
            continue;
        }
        append_time('[', ']');
        const bool word_tags = random.chance(30);
        for (std::uint32_t words = 1 + random.below(8); words > 0; --words) {
            out += random.pick(WORDS);
            now += lrc ? 200 + random.below(700) : random.below(2);
            if (word_tags && words > 1) {
                append_time('<', '>');
            }
        }
        if (random.chance(50)) {
            append_time('<', '>');
        }
        out += '\n';
        now += lrc ? random.below(4000) : 1;
    }
    return out;
}

}  // namespace quilmere::bench
