// make_lyrics FILE [MEGABYTES] [SEED]: writes a made-up lyric file for the benchmarks.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lyric_generator.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_lyrics FILE [MEGABYTES] [SEED]\n");
        return 2;
    }
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
    const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1);
    const std::string lyrics = quilmere::testdata::make_lyrics(megabytes * 1000 * 1000, seed);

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
