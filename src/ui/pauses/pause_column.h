#pragma once

#include <QTextBlock>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/lyrics/time_tags.h"

namespace quilmere::ui {

class LyricEditor;

// The pause after a line, as the formatter measures it: from the last tag of the text line that
// begins at `text_start` of `block` to the first tag of the next non-blank line; none where
// either has no tag or no line follows. Reads only as far as that next line.
std::optional<text::Centiseconds> pause_after_line(const QTextBlock& block, int text_start);

// A narrow column between an editor's line numbers and its text with the pause after each
// line in seconds; pauses that reach the threshold are bold. Like the line numbers it paints
// the lines on screen only, at the height at which the editor shows them.
class PauseColumn : public QWidget {
    Q_OBJECT

  public:
    explicit PauseColumn(LyricEditor* editor);

    struct Entry {
        qreal top = 0;  // of the shown line, in the editor's viewport coordinates
        qreal baseline = 0;
        std::int64_t number = 0;  // the text line's number
        text::Centiseconds pause = 0;
        bool reaches = false;  // at or over the threshold
    };

    // The pauses on screen, top to bottom, as they are painted; lines without one are left out.
    std::vector<Entry> visible_pauses() const;

    // The threshold for the bold figures; none (while the entry does not parse) makes none bold.
    void set_threshold(std::optional<text::Centiseconds> threshold);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    LyricEditor* editor_;
    std::optional<text::Centiseconds> threshold_;
};

}  // namespace quilmere::ui
