// Exporting a 100,000-line song as ASS karaoke, SRT and WebVTT (whose ruby lines are looked for
// in every segment), from the batch tool's UTF-8, in both tag forms: the target is 1 s each
// (median). The LRC song spans about 94 hours, beyond what ASS writes, so ASS reads the standard
// form only.

#include <benchmark/benchmark.h>

#include <string>

#include "forward_song.h"
#include "text/lyrics/export/subtitle_export.h"

namespace {

namespace text = quilmere::text;

// Readings for three of the song's words, as a song with ruby has them.
constexpr const char* RUBY_LINES = "@Ruby1=星,ほし\n@Ruby2=夜空,よぞら\n@Ruby3=君,きみ\n";

const std::string& song(text::TagForm form) {
    static const std::string standard =
        RUBY_LINES + quilmere::bench::forward_song(text::TagForm::standard);
    static const std::string lrc = RUBY_LINES + quilmere::bench::forward_song(text::TagForm::lrc);
    return form == text::TagForm::lrc ? lrc : standard;
}

void export_song(benchmark::State& state, text::SubtitleFormat format, text::TagForm form) {
    const std::string& input = song(form);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const text::SubtitleExport exported = text::export_subtitles(input, format, form);
        if (!exported.done()) {
            state.SkipWithError("the song is refused");
            return;
        }
        bytes = exported.text.size();
        benchmark::DoNotOptimize(exported.text.data());
    }
    state.counters["MB written"] = static_cast<double>(bytes) / 1e6;
}

void ass_standard(benchmark::State& state) {
    export_song(state, text::SubtitleFormat::ass, text::TagForm::standard);
}
void srt_standard(benchmark::State& state) {
    export_song(state, text::SubtitleFormat::srt, text::TagForm::standard);
}
void vtt_standard(benchmark::State& state) {
    export_song(state, text::SubtitleFormat::vtt, text::TagForm::standard);
}
void srt_lrc(benchmark::State& state) {
    export_song(state, text::SubtitleFormat::srt, text::TagForm::lrc);
}
void vtt_lrc(benchmark::State& state) {
    export_song(state, text::SubtitleFormat::vtt, text::TagForm::lrc);
}

BENCHMARK(ass_standard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(srt_standard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(vtt_standard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(srt_lrc)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(vtt_lrc)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
