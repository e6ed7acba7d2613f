// Throughput of the text core on a 50 MB lyric text. Every figure counts the bytes of the UTF-8
// file, so that the steps compare with each other and with the batch tool end to end.

#include <benchmark/benchmark.h>

#include <string>

#include "lyric_generator.h"
#include "text/file_codec.h"
#include "text/stanza_formatter.h"

namespace {

namespace text = quilmere::text;

constexpr std::size_t LYRIC_BYTES = 50 * 1000 * 1000;

const std::string& lyric_bytes() {
    static const std::string bytes = quilmere::bench::make_lyrics(LYRIC_BYTES, 1);
    return bytes;
}

const std::u32string& lyric_text() {
    static const std::u32string decoded = text::decode_text(lyric_bytes()).text;
    return decoded;
}

const text::WideInt THRESHOLD = 210;  // 00:02:10
const text::WideInt INTERVAL = 2;

void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(lyric_bytes().size()));
}

void decode_text(benchmark::State& state) {
    const std::string& bytes = lyric_bytes();
    for (auto _ : state) {
        auto result = text::decode_text(bytes);
        benchmark::DoNotOptimize(result.text.data());
    }
    set_bytes(state);
}

void format_stanzas(benchmark::State& state) {
    const std::u32string& input = lyric_text();
    for (auto _ : state) {
        auto output = text::format_stanzas(input, THRESHOLD, INTERVAL);
        benchmark::DoNotOptimize(output.data());
    }
    set_bytes(state);
}

void drop_blank_lines(benchmark::State& state) {
    const std::u32string& input = lyric_text();
    for (auto _ : state) {
        auto output = text::drop_blank_lines(input);
        benchmark::DoNotOptimize(output.data());
    }
    set_bytes(state);
}

// The same two steps without allocating their results, which on some machines costs more than
// the work itself (every fresh page of a large result is a page fault): the decoder on blocks
// into one reused buffer, the formatter handing its pieces to a counter.
void decode_in_blocks(benchmark::State& state) {
    const std::string_view bytes = lyric_bytes();
    std::u32string block_text;
    for (auto _ : state) {
        text::Utf8StreamDecoder decoder(block_text);
        for (std::size_t at = 0; at < bytes.size(); at += 64 * 1024) {
            decoder.feed(bytes.substr(at, 64 * 1024));
            block_text.clear();
        }
        benchmark::DoNotOptimize(decoder.finish());
    }
    set_bytes(state);
}

void emit_stanzas(benchmark::State& state) {
    const std::u32string& input = lyric_text();
    for (auto _ : state) {
        std::size_t emitted = 0;
        text::emit_stanzas(input, THRESHOLD, INTERVAL,
                           [&emitted](std::u32string_view piece) { emitted += piece.size(); });
        benchmark::DoNotOptimize(emitted);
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

// Only checking that the bytes are well-formed UTF-8, as the batch tool does before it writes.
void check_utf8(benchmark::State& state) {
    const std::string& bytes = lyric_bytes();
    for (auto _ : state) {
        text::Utf8StreamDecoder checker;
        benchmark::DoNotOptimize(checker.feed(bytes) && checker.finish());
    }
    set_bytes(state);
}

void encode_text(benchmark::State& state) {
    const std::u32string& input = lyric_text();
    for (auto _ : state) {
        auto out = text::encode_text(input);
        benchmark::DoNotOptimize(out.data());
    }
    set_bytes(state);
}

BENCHMARK(decode_text)->Unit(benchmark::kMillisecond);
BENCHMARK(format_stanzas)->Unit(benchmark::kMillisecond);
BENCHMARK(drop_blank_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_in_blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(emit_stanzas)->Unit(benchmark::kMillisecond);
BENCHMARK(format_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(check_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(encode_text)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
