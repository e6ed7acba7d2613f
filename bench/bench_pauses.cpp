// The pause measures on a 100,000-line lyric text in the editors' UTF-16, as the window asks
// for them after an edit: the pause after every line, the reasons for the blank lines that
// formatting puts in and their count as the threshold moves, and the judgement of every blank
// line of the formatted output. Each should take at most 50 ms.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "first_lyric_lines.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/pauses/pauses.h"

namespace {

namespace text = quilmere::text;

constexpr std::size_t LINES = 100'000;

constexpr text::Centiseconds THRESHOLD = 210;  // 00:02:10
constexpr text::LineCount INTERVAL = 2;

const std::u16string& input_text() {
    static const std::u16string units = quilmere::bench::first_lyric_lines(LINES);
    return units;
}

const std::u16string& output_text() {
    static const std::u16string units = [] {
        std::u16string output;
        text::format_stanzas(input_text(), THRESHOLD, INTERVAL,
                             [&output](std::u16string_view piece) { output += piece; });
        return output;
    }();
    return units;
}

const std::vector<text::LinePause>& input_pauses() {
    static const std::vector<text::LinePause> pauses = text::line_pauses(input_text());
    return pauses;
}

void set_lines(benchmark::State& state) {
    state.counters["lines"] = static_cast<double>(LINES);
}

void line_pauses(benchmark::State& state) {
    const std::u16string_view input = input_text();
    for (auto _ : state) {
        auto pauses = text::line_pauses(input);
        benchmark::DoNotOptimize(pauses.data());
    }
    set_lines(state);
}

void stanza_breaks(benchmark::State& state) {
    const auto& pauses = input_pauses();
    for (auto _ : state) {
        auto breaks = text::stanza_breaks(pauses, THRESHOLD, INTERVAL);
        benchmark::DoNotOptimize(breaks.data());
    }
    set_lines(state);
}

void count_stanza_breaks(benchmark::State& state) {
    const auto& pauses = input_pauses();
    for (auto _ : state) {
        benchmark::DoNotOptimize(text::count_stanza_breaks(pauses, THRESHOLD, INTERVAL));
    }
    set_lines(state);
}

void explain_blank_lines(benchmark::State& state) {
    const std::u16string_view output = output_text();
    for (auto _ : state) {
        auto blanks = text::explain_blank_lines(output, THRESHOLD, INTERVAL);
        benchmark::DoNotOptimize(blanks.data());
    }
    set_lines(state);
}

BENCHMARK(line_pauses)->Unit(benchmark::kMillisecond);
BENCHMARK(stanza_breaks)->Unit(benchmark::kMillisecond);
BENCHMARK(count_stanza_breaks)->Unit(benchmark::kMillisecond);
BENCHMARK(explain_blank_lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
