#pragma once

#include <QString>
#include <QTextBlock>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/pauses/pause_after.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::ui {

class LyricEditor;

// The pause after the text line that begins at `text_start` of `block`, as the formatter measures
// it in `form`: in the standard form from its last tag to the first tag of the next non-blank
// line, none where either has no tag or no line follows. Reads only as far as it needs.
text::PauseAfter pause_after_line(const QTextBlock& block, int text_start, text::ReadingRules form);

// A time in seconds with two decimals, as the pause views write it: "1.20".
QString seconds_figure(text::Milliseconds milliseconds);

// The figure of a pause as the column and the tooltips write it, in seconds; an interval (the
// line's end is unknown) is marked with a leading "〜".
QString pause_figure(text::Milliseconds pause, bool interval);

// A narrow column between an editor's line numbers and its text with the pause after each
// line in seconds, by the rules of the editor's tag form; pauses that reach the threshold are
// bold. Like the line numbers it paints the lines on screen only, at the height at which the
// editor shows them.
class PauseColumn : public QWidget {
    Q_OBJECT

  public:
    // Becomes `editor`'s side column, hidden until shown.
    explicit PauseColumn(LyricEditor* editor);
    // The pause column of `editor`, or null where it has none.
    static PauseColumn* of(const LyricEditor& editor);

    struct Entry {
        qreal top = 0;  // of the shown line, in the editor's viewport coordinates
        qreal baseline = 0;
        std::int64_t number = 0;       // the text line's number
        text::Centiseconds pause = 0;  // in hundredths; thousandths of the LRC form are cut off
        text::Milliseconds exact = 0;  // the pause exactly
        bool reaches = false;          // at or over the threshold
        bool interval = false;         // from the line's first tag: its end is unknown
        QString figure;                // as painted
    };

    // The pauses on screen, top to bottom, as they are painted; lines without one are left out.
    std::vector<Entry> visible_pauses() const;

    // The threshold for the bold figures; none (while the entry does not parse) makes none bold.
    void set_threshold(std::optional<text::Centiseconds> threshold);
    // Whether @ lines are read apart from the lyrics (no pause, and none over them); off first.
    void set_at_lines_apart(bool apart);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    LyricEditor* editor_;
    std::optional<text::Centiseconds> threshold_;
    bool at_lines_apart_ = false;
};

}  // namespace quilmere::ui
