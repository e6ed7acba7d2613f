#pragma once

// The pause after one line, for a caller that reads only the lines near it, such as the lines in
// view: it is given the line, then the non-blank lines after it one at a time until it knows.
// It measures as line_pauses does, in either tag form.

#include <optional>

#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pauses/lrc_pause_walk.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

struct PauseAfter {
    std::optional<Milliseconds> pause;  // none where line_pauses gives none
    bool interval = false;              // from the line's first tag: its end is unknown
    friend bool operator==(const PauseAfter&, const PauseAfter&) = default;
};

class PauseAfterLine {
  public:
    explicit PauseAfterLine(const LineReading& line) {
        walk_.take(line.kind, line.first, line.end);
        // Only a lyric line with a tag has a pause after it.
        done_ = line.kind != LineKind::lyric || !line.first;
    }

    // Whether the answer is known, so that no more lines are needed.
    bool done() const { return done_; }

    // The next non-blank line, read in the same form.
    void take(const LineReading& next) {
        if (done_) {
            return;
        }
        if (const auto measured = walk_.take(next.kind, next.first, next.end)) {
            result_ = {measured->pause, measured->interval};
            done_ = true;
        }
    }

    // The pause; none until done, and where the text ends before the next lyric line.
    PauseAfter result() const { return result_; }

  private:
    detail::LrcPauseWalk walk_;
    PauseAfter result_;
    bool done_ = false;
};

}  // namespace quilmere::text
