#pragma once

// What a timeline draws, worked out once for each change of its inputs, so that a repaint only
// looks up the stretch in view: the text's timing, where each blank line turns the page and
// why, the pauses to shade, the page check's marks on the lines they concern.

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::ui {

// Why a blank line is there, as its marker's colour tells.
enum class MarkerKind : unsigned char { pause, count, balanced, headers, by_hand };

struct BlankMarker {
    text::Milliseconds time = 0;  // the page turn it makes
    MarkerKind kind = MarkerKind::by_hand;
    std::optional<text::Milliseconds> pause;  // between the lines around it
    bool interval = false;                    // the pause runs from the line's first tag
    std::size_t blank = 0;                    // index into the blank lines given
};

// A pause at or over the threshold: from the last tag before it to the next line's start.
struct ShadedPause {
    text::Milliseconds from = 0;
    text::Milliseconds to = 0;
};

// The page check's findings of one timed line, as the gutter tells them.
struct FindingMark {
    std::size_t line = 0;  // index into TimingModel::lines
    QString tip;           // one finding a line
};

struct TimelineContent {
    text::TimingRead read;
    // For each line, the latest end of it and the lines before it: where lines start to reach
    // into a stretch of time, by binary search.
    std::vector<text::Milliseconds> reach;
    std::vector<BlankMarker> markers;  // by time
    std::vector<ShadedPause> shaded;   // by time
    std::vector<FindingMark> marks;    // by line
    text::Milliseconds end = 0;        // the latest time the text shows

    // The first line whose span may reach `time` or later.
    std::size_t first_line_reaching(double time) const;
    // The markers and marks for the text read last; `threshold` in milliseconds.
    void place_blank_lines(const std::vector<text::FormBlankLineReason>& blanks,
                           text::Milliseconds threshold, bool balanced);
    void place_findings(const std::vector<text::LineFinding>& findings);
};

// The timing of `text` (UTF-16) in `form` and what follows from it alone.
TimelineContent read_timeline(std::u16string_view text, text::TagForm form);
// The same for a timing read already.
TimelineContent timeline_of(text::TimingRead read);

}  // namespace quilmere::ui
