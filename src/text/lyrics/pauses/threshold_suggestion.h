#pragma once

// A threshold suggested by the song itself: where its pauses split into the short ones inside a
// stanza and the long ones between stanzas.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// The log scale that the split is looked for on, the pause chart's: a pause shorter than 0.05 s
// (none at all, or the next line starting first) counts as 0.05 s, one longer than a minute as a
// minute, so that neither an overlap nor one very long instrumental pause pulls the split.
inline constexpr Milliseconds SCALE_SHORTEST = 50;
inline constexpr Milliseconds SCALE_LONGEST = 60'000;

// Fewer pauses than this tell nothing.
inline constexpr std::size_t FEWEST_PAUSES_TO_SUGGEST = 4;

// A split is worth the name when the shortest pause above it is at least this many times the
// longest below it, on the scale above: 5 / 4, a quarter longer.
inline constexpr Milliseconds SPLIT_GAP_NUMERATOR = 5;
inline constexpr Milliseconds SPLIT_GAP_DENOMINATOR = 4;

struct ThresholdSuggestion {
    // In milliseconds, a whole number of centiseconds: longest_below < threshold <=
    // shortest_above.
    Milliseconds threshold = 0;
    std::size_t below = 0;  // pauses under the threshold: inside a stanza
    std::size_t above = 0;  // pauses that reach it: between stanzas
    Milliseconds longest_below = 0;
    Milliseconds shortest_above = 0;
    friend bool operator==(const ThresholdSuggestion&, const ThresholdSuggestion&) = default;
};

// Why there is no suggestion.
enum class NoSuggestion : unsigned char {
    none,      // there is one
    too_few,   // fewer than FEWEST_PAUSES_TO_SUGGEST pauses
    no_split,  // the pauses do not fall into two groups with room between them
};

struct ThresholdAdvice {
    std::optional<ThresholdSuggestion> suggestion;
    NoSuggestion reason = NoSuggestion::none;  // none exactly when there is a suggestion
    std::size_t pauses = 0;                    // the figures looked at
    std::size_t intervals = 0;                 // of them, LRC intervals (a line without an end)
    friend bool operator==(const ThresholdAdvice&, const ThresholdAdvice&) = default;
};

// The threshold that splits the pauses of `lines` (as line_pauses gives them, in either form;
// LRC intervals take part as they are). The method, on the log scale above:
//   sort the pauses; every place between two different neighbours is a candidate split, with
//   a share w0 of the pauses below it and w1 above, and the gap g between the two neighbours;
//   the split is the candidate with the largest  w0 * w1 * sqrt(g),  with at most half of the
//   pauses above it (a stanza holds at least two lines, so fewer than half the pauses end one);
//   the threshold lies in the middle of that gap on the log scale, rounded up to the whole
//   centisecond (or down, where rounding up would pass the shortest pause above it, which only
//   the LRC form's milliseconds allow).
// Otsu's method weighs the distance between the two groups' means instead of the gap, so a
// single pause of a minute outweighs everything else; the widest gap alone ignores where the
// pauses lie, so that same pause wins it. Weighing the gap by how many pauses lie on either
// side of it finds the stanzas in the generated songs that the tests plant, where neither does.
ThresholdAdvice suggest_threshold(std::span<const FormLinePause> lines);
// The same from a text, its pauses read as `rules` say.
ThresholdAdvice suggest_threshold(std::u16string_view text, ReadingRules rules);
ThresholdAdvice suggest_threshold(std::string_view text, ReadingRules rules);

}  // namespace quilmere::text
