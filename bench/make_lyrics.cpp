// make_lyrics [--lrc] FILE [MEGABYTES] [SEED]: writes a made-up lyric file for the benchmarks,
// in the standard tag form or, with --lrc, in the LRC form.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lyric_generator.h"

int main(int argc, char** argv) {
    const bool lrc = argc > 1 && std::string_view(argv[1]) == "--lrc";
    if (lrc) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_lyrics [--lrc] FILE [MEGABYTES] [SEED]\n");
        return 2;
    }
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
    const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1);
    const std::size_t size = megabytes * 1000 * 1000;
    const std::string lyrics = lrc ? quilmere::testdata::make_lrc_lyrics(size, seed)
                                   : quilmere::testdata::make_lyrics(size, seed);

    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(lyrics.data(), 1, lyrics.size(), file) == lyrics.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
