#pragma once

// Internal to the text core. The LRC form's measure of the pause after a line, shared by the
// formatter and the pause measures so that what is shown is what the formatter does.

#include <optional>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text::detail {

constexpr bool is_counted(LineKind kind) {
    return kind == LineKind::lyric || kind == LineKind::repeat;
}

// The pause after a lyric or repeat line, to the first tag of the next one.
struct MeasuredPause {
    std::optional<Milliseconds> pause;  // none where either line repeats or has no tag
    bool interval = false;              // measured from the line's first tag: its end is unknown
};

// Takes the non-blank lines of a text one by one and measures the pause after each lyric or
// repeat line once the next one arrives; header and empty timed lines are passed over, but an
// empty timed line right after a lyric line gives it the end it does not give itself.
class LrcPauseWalk {
  public:
    // The pause after the previous lyric or repeat line, when this line is the next one.
    std::optional<MeasuredPause> take(LineKind kind, std::optional<Milliseconds> first,
                                      std::optional<Milliseconds> end) {
        const bool right_after = right_after_counted_;
        right_after_counted_ = false;
        if (!is_counted(kind)) {
            if (kind == LineKind::empty_timed && right_after && !has_end_ && first) {
                has_end_ = true;
                end_ = *first;
            }
            return std::nullopt;
        }
        std::optional<MeasuredPause> measured;
        if (have_counted_) {
            measured = measure(kind, first);
        }
        have_counted_ = true;
        right_after_counted_ = true;
        kind_ = kind;
        has_first_ = first.has_value();
        first_ = first.value_or(0);
        has_end_ = end.has_value();
        end_ = end.value_or(0);
        return measured;
    }

  private:
    MeasuredPause measure(LineKind next_kind, std::optional<Milliseconds> next_first) const {
        if (kind_ != LineKind::lyric || next_kind != LineKind::lyric || !has_first_ ||
            !next_first) {
            return {};
        }
        if (has_end_) {
            return {*next_first - end_, false};
        }
        return {*next_first - first_, true};
    }

    bool have_counted_ = false;
    bool right_after_counted_ = false;
    // The last lyric or repeat line: its kind, its first tag and its end where it has them.
    // Values beside flags, not optionals: GCC 12 takes an optional's value for uninitialized
    // where the walk is inlined into a loop (-Wmaybe-uninitialized).
    LineKind kind_ = LineKind::lyric;
    bool has_first_ = false;
    bool has_end_ = false;
    Milliseconds first_ = 0;
    Milliseconds end_ = 0;
};

}  // namespace quilmere::text::detail
