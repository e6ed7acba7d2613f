// How often a threshold drawn from a song's own pauses finds the stanzas planted in generated
// songs: the suggestion, Otsu's method and the widest gap, all on the same log scale, as the two
// groups of pauses come closer and overlap. Prints a table; asserts nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "planted_songs.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/pauses/threshold_suggestion.h"

namespace {

namespace text = quilmere::text;
using text::Milliseconds;

constexpr std::uint32_t SONGS = 1000;

// A split of the sorted pauses: pauses[0, k) below, pauses[k, n) above; the threshold lies in
// the middle of the gap on the log scale, rounded up to the whole centisecond.
Milliseconds threshold_at(const std::vector<double>& logs, std::size_t k) {
    const double middle = std::exp((logs[k - 1] + logs[k]) / 2);
    return static_cast<Milliseconds>(std::ceil(middle / 10)) * 10;
}

std::vector<double> sorted_logs(const std::vector<text::FormLinePause>& lines) {
    std::vector<double> logs;
    for (const auto& line : lines) {
        if (line.pause) {
            logs.push_back(std::log(static_cast<double>(
                std::clamp(*line.pause, text::SCALE_SHORTEST, text::SCALE_LONGEST))));
        }
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

// Otsu's method: the split with the largest between-class variance w0 w1 (m1 - m0)^2.
std::optional<Milliseconds> otsu(const std::vector<text::FormLinePause>& lines) {
    const std::vector<double> logs = sorted_logs(lines);
    const std::size_t n = logs.size();
    std::vector<double> sums(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        sums[k + 1] = sums[k] + logs[k];
    }
    std::size_t best = 0;
    double best_score = -1;
    for (std::size_t k = 1; k < n; ++k) {
        if (logs[k] == logs[k - 1]) {
            continue;
        }
        const double below = sums[k] / static_cast<double>(k);
        const double above = (sums[n] - sums[k]) / static_cast<double>(n - k);
        const double score =
            static_cast<double>(k) * static_cast<double>(n - k) * (above - below) * (above - below);
        if (score > best_score) {
            best_score = score;
            best = k;
        }
    }
    return best > 0 ? std::optional(threshold_at(logs, best)) : std::nullopt;
}

// The widest gap between neighbouring pauses.
std::optional<Milliseconds> widest_gap(const std::vector<text::FormLinePause>& lines) {
    const std::vector<double> logs = sorted_logs(lines);
    std::size_t best = 0;
    for (std::size_t k = 1; k < logs.size(); ++k) {
        if (best == 0 || logs[k] - logs[k - 1] > logs[best] - logs[best - 1]) {
            best = k;
        }
    }
    return best > 0 && logs[best] > logs[best - 1] ? std::optional(threshold_at(logs, best))
                                                   : std::nullopt;
}

std::optional<Milliseconds> suggestion(const std::vector<text::FormLinePause>& lines) {
    const text::ThresholdAdvice advice = text::suggest_threshold(lines);
    return advice.suggestion ? std::optional(advice.suggestion->threshold) : std::nullopt;
}

using Method = std::function<std::optional<Milliseconds>(const std::vector<text::FormLinePause>&)>;

// The share of songs whose pause breaks under the method's threshold are the planted ones.
double rate(const Method& method, text::TagForm form, double ratio) {
    std::uint32_t found = 0;
    for (std::uint32_t seed = 1; seed <= SONGS; ++seed) {
        const auto song = quilmere::testdata::planted_song(seed, form, ratio);
        const auto lines = text::line_pauses(std::string_view{song.text}, form);
        const std::optional<Milliseconds> threshold = method(lines);
        if (!threshold) {
            continue;
        }
        std::vector<std::size_t> breaks;
        for (const auto& item :
             text::stanza_breaks(lines, *threshold, std::numeric_limits<text::LineCount>::max())) {
            if (item.reason == text::BreakReason::pause) {
                breaks.push_back(item.line);
            }
        }
        found += breaks == song.breaks ? 1 : 0;
    }
    return static_cast<double>(found) / SONGS;
}

}  // namespace

int main() {
    std::printf(
        "Songs with planted stanzas (%u a row) whose stanza breaks a threshold finds, all\n"
        "and no other. Ratio: the shortest pause between stanzas over the longest inside\n"
        "one (2 as promised; under 1 the groups may overlap).\n\n",
        SONGS);
    for (const text::TagForm form : {text::TagForm::standard, text::TagForm::lrc}) {
        std::printf("%s form\n", form == text::TagForm::standard ? "standard" : "LRC");
        std::printf("  ratio  suggestion   Otsu   widest gap\n");
        for (const double ratio : {2.0, 1.75, 1.5, 1.25, 1.1, 1.0, 0.9}) {
            std::printf("  %5.2f  %9.1f%%  %5.1f%%  %9.1f%%\n", ratio,
                        100 * rate(suggestion, form, ratio), 100 * rate(otsu, form, ratio),
                        100 * rate(widest_gap, form, ratio));
        }
    }
    return 0;
}
