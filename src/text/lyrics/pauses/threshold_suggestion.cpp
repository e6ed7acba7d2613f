#include "text/lyrics/pauses/threshold_suggestion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quilmere::text {

namespace {

constexpr Milliseconds CENTISECOND = 10;

Milliseconds on_scale(Milliseconds pause) {
    return std::clamp(pause, SCALE_SHORTEST, SCALE_LONGEST);
}

// The smallest whole centisecond at or above the geometric mean of two positive times.
Milliseconds round_up_middle(Milliseconds low, Milliseconds high) {
    const Milliseconds product = low * high;
    auto middle = static_cast<Milliseconds>(std::sqrt(static_cast<double>(product)));
    while (middle * middle < product) {
        ++middle;
    }
    while (middle > 0 && (middle - 1) * (middle - 1) >= product) {
        --middle;
    }
    return (middle + CENTISECOND - 1) / CENTISECOND * CENTISECOND;
}

// Whole centiseconds at or below a time, which may be negative.
Milliseconds round_down(Milliseconds time) {
    const Milliseconds whole = time / CENTISECOND * CENTISECOND;
    return whole > time ? whole - CENTISECOND : whole;
}

}  // namespace

ThresholdAdvice suggest_threshold(std::span<const FormLinePause> lines) {
    ThresholdAdvice advice;
    std::vector<Milliseconds> pauses;
    for (const FormLinePause& line : lines) {
        if (line.pause) {
            pauses.push_back(*line.pause);
            advice.intervals += line.interval ? 1 : 0;
        }
    }
    advice.pauses = pauses.size();
    if (pauses.size() < FEWEST_PAUSES_TO_SUGGEST) {
        advice.reason = NoSuggestion::too_few;
        return advice;
    }
    std::sort(pauses.begin(), pauses.end());
    const std::size_t n = pauses.size();
    // The best candidate split: pauses[0, best) below it, pauses[best, n) above.
    std::size_t best = 0;
    double best_score = 0;
    for (std::size_t k = n - n / 2; k < n; ++k) {
        const Milliseconds low = on_scale(pauses[k - 1]);
        const Milliseconds high = on_scale(pauses[k]);
        if (high == low) {
            continue;
        }
        const double gap = std::log(static_cast<double>(high) / static_cast<double>(low));
        const double score = static_cast<double>(k) * static_cast<double>(n - k) * std::sqrt(gap);
        if (score > best_score) {
            best_score = score;
            best = k;
        }
    }
    const Milliseconds low = best > 0 ? on_scale(pauses[best - 1]) : 0;
    const Milliseconds high = best > 0 ? on_scale(pauses[best]) : 0;
    if (best == 0 || high * SPLIT_GAP_DENOMINATOR < low * SPLIT_GAP_NUMERATOR) {
        advice.reason = NoSuggestion::no_split;
        return advice;
    }
    ThresholdSuggestion suggestion;
    suggestion.below = best;
    suggestion.above = n - best;
    suggestion.longest_below = pauses[best - 1];
    suggestion.shortest_above = pauses[best];
    // The gap is at least a quarter of a pause of 0.05 s or more, so a whole centisecond lies
    // above the longest pause below and at or under the shortest above.
    suggestion.threshold =
        std::min(round_up_middle(low, high), round_down(suggestion.shortest_above));
    advice.suggestion = suggestion;
    return advice;
}

ThresholdAdvice suggest_threshold(std::u16string_view text, ReadingRules rules) {
    return suggest_threshold(line_pauses(text, rules));
}

ThresholdAdvice suggest_threshold(std::string_view text, ReadingRules rules) {
    return suggest_threshold(line_pauses(text, rules));
}

}  // namespace quilmere::text
