// make_seeds DIR COUNT: writes COUNT seed inputs for the text fuzzer into DIR, made by the lyric
// generator that the tests use. Each is what text_fuzz.cpp reads: four ASCII digits for the
// interval and the threshold, then a lyric text in UTF-8; every other one holds blocks of @ lines.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lyric_generator.h"
#include "text/encoding/file_codec.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds DIR COUNT\n");
        return 2;
    }
    const std::string dir = argv[1];
    const unsigned long count = std::strtoul(argv[2], nullptr, 10);
    quilmere::testdata::LyricGenerator generator(20240601);
    for (unsigned long i = 0; i < count; ++i) {
        generator.add_at_lines(i % 2 == 1);
        char header[8];
        std::snprintf(header, sizeof header, "%u%03u", 1 + generator.below(4),
                      generator.below(400));
        const std::string seed = header + quilmere::text::encode_text(generator.text(), "\n");
        const std::string path = dir + "/generated_" + std::to_string(i) + ".txt";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::perror(path.c_str());
            return 1;
        }
        const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
        if (std::fclose(file) != 0 || !written) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
