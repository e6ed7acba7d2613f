// The timing model of a 100,000-line lyric text: building it from the editors' UTF-16 and the
// batch tool's UTF-8 in both forms, and the lookups a karaoke screen makes at every frame (on the
// LRC form's model, whose times are a real song's), which should take at most 0.1 ms each.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "forward_song.h"
#include "lyric_generator.h"
#include "text/lyrics/timing/timing_lookup.h"
#include "text/lyrics/timing/timing_model.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace {

namespace text = quilmere::text;

const std::string& standard_bytes() {
    static const std::string bytes = quilmere::bench::forward_song(text::TagForm::standard);
    return bytes;
}

const std::u16string& standard_text() {
    static const std::u16string units =
        text::checks::to_utf16(text::checks::model_decode(standard_bytes())).first;
    return units;
}

const std::u16string& lrc_text() {
    static const std::u16string units =
        text::checks::to_utf16(
            text::checks::model_decode(quilmere::bench::forward_song(text::TagForm::lrc)))
            .first;
    return units;
}

template <class Text>
void read_timing(benchmark::State& state, Text input, text::TagForm form) {
    std::size_t lines = 0;
    for (auto _ : state) {
        const text::TimingRead read = text::read_timing(input, form);
        if (!read.done()) {
            state.SkipWithError("the text has no timing");
            return;
        }
        lines = read.model.lines.size();
        benchmark::DoNotOptimize(read.model.lines.data());
    }
    state.counters["timed lines"] = static_cast<double>(lines);
}

void read_standard_utf16(benchmark::State& state) {
    read_timing(state, std::u16string_view(standard_text()), text::TagForm::standard);
}

void read_standard_utf8(benchmark::State& state) {
    read_timing(state, std::string_view(standard_bytes()), text::TagForm::standard);
}

void read_lrc_utf16(benchmark::State& state) {
    read_timing(state, std::u16string_view(lrc_text()), text::TagForm::lrc);
}

const text::TimingModel& model() {
    static const text::TimingModel built =
        text::read_timing(std::u16string_view(lrc_text()), text::TagForm::lrc).model;
    return built;
}

// Times spread over the whole song, in an order that no cache foresees.
std::vector<text::Milliseconds> lookup_times(const text::TimingModel& timing) {
    std::vector<text::Milliseconds> times(4096);
    const text::Milliseconds span = timing.pages.empty() ? 1 : timing.pages.back().shown_until + 1;
    std::uint64_t state = 1;
    for (text::Milliseconds& t : times) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        t = static_cast<text::Milliseconds>((state >> 33) % static_cast<std::uint64_t>(span));
    }
    return times;
}

template <class Lookup>
void lookups(benchmark::State& state, Lookup&& lookup) {
    const text::TimingModel& timing = model();
    if (timing.lines.size() < quilmere::bench::FORWARD_SONG_LINES / 2) {
        state.SkipWithError("the text has no timing");
        return;
    }
    const std::vector<text::Milliseconds> times = lookup_times(timing);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(timing, times[k++ % times.size()]));
    }
    state.counters["timed lines"] = static_cast<double>(timing.lines.size());
}

void sung_at(benchmark::State& state) {
    lookups(state,
            [](const text::TimingModel& m, text::Milliseconds t) { return text::sung_at(m, t); });
}

void page_shown_at(benchmark::State& state) {
    lookups(state, [](const text::TimingModel& m, text::Milliseconds t) {
        return text::page_shown_at(m, t);
    });
}

BENCHMARK(read_standard_utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(read_standard_utf8)->Unit(benchmark::kMillisecond);
BENCHMARK(read_lrc_utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(sung_at)->Unit(benchmark::kNanosecond);
BENCHMARK(page_shown_at)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
