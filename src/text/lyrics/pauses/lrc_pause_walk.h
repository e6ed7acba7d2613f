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
            if (kind == LineKind::empty_timed && right_after && !end_) {
                end_ = first;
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
        first_ = first;
        end_ = end;
        return measured;
    }

  private:
    MeasuredPause measure(LineKind next_kind, std::optional<Milliseconds> next_first) const {
        if (kind_ != LineKind::lyric || next_kind != LineKind::lyric || !first_ || !next_first) {
            return {};
        }
        if (end_) {
            return {*next_first - *end_, false};
        }
        return {*next_first - *first_, true};
    }

    bool have_counted_ = false;
    bool right_after_counted_ = false;
    // The last lyric or repeat line.
    LineKind kind_ = LineKind::lyric;
    std::optional<Milliseconds> first_;
    std::optional<Milliseconds> end_;
};

}  // namespace quilmere::text::detail
