// Throughput of the text core on a 50 MB lyric text. Every figure counts the bytes of the UTF-8
// file, so that the steps compare with each other and with the batch tool end to end.

#include <benchmark/benchmark.h>

#include <string>

#include "lyric_generator.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace {

namespace text = quilmere::text;

constexpr std::size_t LYRIC_BYTES = 50 * 1000 * 1000;

const std::string& lyric_bytes() {
    static const std::string bytes = quilmere::testdata::make_lyrics(LYRIC_BYTES, 1);
    return bytes;
}

const std::u32string& lyric_code_points() {
    static const std::u32string decoded = text::checks::model_decode(lyric_bytes());
    return decoded;
}

// The text as the window's editors hold it.
const std::u16string& lyric_units() {
    static const std::u16string units = text::checks::to_utf16(lyric_code_points()).first;
    return units;
}

constexpr text::Centiseconds THRESHOLD = 210;  // 00:02:10
constexpr text::LineCount INTERVAL = 2;

void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(lyric_bytes().size()));
}

// What the window's auto-format does: the output built whole, in UTF-16.
void format_utf16(benchmark::State& state) {
    const std::u16string& input = lyric_units();
    for (auto _ : state) {
        std::u16string output;
        output.reserve(input.size() + input.size() / 2 + 1);
        text::format_stanzas(input, THRESHOLD, INTERVAL,
                             [&output](std::u16string_view piece) { output.append(piece); });
        benchmark::DoNotOptimize(output.data());
    }
    set_bytes(state);
}

// What the window's removal of all blank lines does.
void drop_blank_lines_utf16(benchmark::State& state) {
    const std::u16string& input = lyric_units();
    for (auto _ : state) {
        std::u16string output;
        output.reserve(input.size());
        text::drop_blank_lines(input,
                               [&output](std::u16string_view piece) { output.append(piece); });
        benchmark::DoNotOptimize(output.data());
    }
    set_bytes(state);
}

// What the batch tool does between reading and writing: format the UTF-8 bytes themselves,
// with the kept lines handed over as views into them.
void format_utf8(benchmark::State& state) {
    const std::string& bytes = lyric_bytes();
    for (auto _ : state) {
        std::size_t written = 0;
        text::StanzaEmitter(THRESHOLD, INTERVAL)
            .add_utf8(bytes, [&written](std::string_view piece) { written += piece.size(); });
        benchmark::DoNotOptimize(written);
    }
    set_bytes(state);
}

void drop_blank_lines_utf8(benchmark::State& state) {
    const std::string& bytes = lyric_bytes();
    for (auto _ : state) {
        std::size_t written = 0;
        text::drop_blank_lines_utf8(
            bytes, [&written](std::string_view piece) { written += piece.size(); });
        benchmark::DoNotOptimize(written);
    }
    set_bytes(state);
}

const std::string& lrc_bytes() {
    static const std::string bytes = quilmere::testdata::make_lrc_lyrics(LYRIC_BYTES, 1);
    return bytes;
}

// The same in the LRC form, on a text of the same size in that form.
void format_lrc_utf8(benchmark::State& state) {
    const std::string& bytes = lrc_bytes();
    for (auto _ : state) {
        std::size_t written = 0;
        const auto sink = [&written](std::string_view piece) { written += piece.size(); };
        text::StanzaEmitter emitter(THRESHOLD, INTERVAL, text::TagForm::lrc);
        emitter.add_utf8(bytes, sink);
        emitter.finish_utf8(sink);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

// Only checking that the bytes are well-formed UTF-8, as the batch tool does before it writes.
void check_utf8(benchmark::State& state) {
    const std::string& bytes = lyric_bytes();
    for (auto _ : state) {
        text::Utf8Checker checker;
        benchmark::DoNotOptimize(checker.feed(bytes) && checker.finish());
    }
    set_bytes(state);
}

void encode_text(benchmark::State& state) {
    const std::u32string& input = lyric_code_points();
    for (auto _ : state) {
        auto out = text::encode_text(input);
        benchmark::DoNotOptimize(out.data());
    }
    set_bytes(state);
}

BENCHMARK(format_utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(drop_blank_lines_utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(format_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(format_lrc_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(drop_blank_lines_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(check_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(encode_text)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
