// The threshold suggestion and the page check on 100,000-line lyric texts in the editors'
// UTF-16, in either tag form, as the window runs them: the suggestion from the input's text
// (its pauses measured first), the check on the formatted output. Each should take at most
// 50 ms; prints the best and the median of several runs in ms, and whether the best meets it
// (as bench/run.sh counts the best of its runs: other work on the machine only adds time).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "first_lyric_lines.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pauses/threshold_suggestion.h"

namespace {

namespace text = quilmere::text;

constexpr std::size_t LINES = 100'000;
constexpr int RUNS = 15;
constexpr double TARGET_MS = 50;

struct Times {
    double best = 0;
    double median = 0;
};

template <class Work>
Times time_ms(Work&& work) {
    std::vector<double> times;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

bool report(const char* what, Times ms) {
    const bool met = ms.best <= TARGET_MS;
    std::printf("%-36s best %6.2f ms, median %6.2f ms (target at most %.0f): %s\n", what, ms.best,
                ms.median, TARGET_MS, met ? "met" : "NOT MET");
    return met;
}

}  // namespace

int main() {
    bool all_met = true;
    for (const text::TagForm form : {text::TagForm::standard, text::TagForm::lrc}) {
        const char* name = form == text::TagForm::standard ? "standard" : "LRC";
        const std::u16string input = quilmere::bench::first_lyric_lines(LINES, form);
        std::u16string output;
        text::format_stanzas(input, 210, 2, text::FormOptions(form),
                             [&output](std::u16string_view piece) { output += piece; });
        std::size_t sink = 0;
        const Times suggest = time_ms(
            [&] { sink += text::suggest_threshold(std::u16string_view{input}, form).pauses; });
        const Times check = time_ms(
            [&] { sink += text::check_pages(std::u16string_view{output}, form, 2000).size(); });
        std::printf("%s form, %zu lines (%zu figures looked at)\n", name, LINES,
                    text::suggest_threshold(std::u16string_view{input}, form).pauses);
        all_met = report("  threshold suggestion", suggest) && all_met;
        all_met = report("  page check of the formatted output", check) && all_met;
        if (sink == 0) {
            std::printf("(nothing measured)\n");
        }
    }
    std::printf("%s\n", all_met ? "all targets met" : "TARGET MISSED");
    return 0;
}
