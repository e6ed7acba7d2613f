#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace quilmere::testing {

// Writes a 16-bit stereo WAV file of `seconds` of a 440 Hz tone at half of full scale, for the
// tests and benchmarks of the player and the decoder. Returns false when it cannot be written.
inline bool write_tone_wav(const std::string& path, double seconds, int sample_rate = 44100) {
    const auto frames = static_cast<std::uint32_t>(seconds * sample_rate);
    const std::uint32_t data_bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    out.write("RIFF", 4);
    put(36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(2, 2);  // channels
    put(static_cast<std::uint32_t>(sample_rate), 4);
    put(static_cast<std::uint32_t>(sample_rate) * 4, 4);
    put(4, 2);
    put(16, 2);
    out.write("data", 4);
    put(data_bytes, 4);
    std::vector<char> block;
    block.reserve(static_cast<std::size_t>(sample_rate) * 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double phase = 2 * std::numbers::pi * 440 * frame / sample_rate;
        const auto sample = static_cast<std::int16_t>(std::lround(16383 * std::sin(phase)));
        for (int channel = 0; channel < 2; ++channel) {
            block.push_back(static_cast<char>(sample & 0xFF));
            block.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
        if (block.size() >= block.capacity()) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return static_cast<bool>(out);
}

}  // namespace quilmere::testing
