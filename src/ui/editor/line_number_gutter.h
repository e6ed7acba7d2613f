#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/editor/visible_lines.h"

namespace quilmere::ui {

class LyricEditor;

// The line numbers beside an editor: a painted strip in the editor's left viewport margin,
// six digits of the editor's font wide. It paints only the lines on screen, at the height at
// which the editor shows them, so the numbers stay beside their lines at any scroll position.
// The user can neither edit nor focus it. Lines can carry a mark, a small red triangle at the
// gutter's right edge, whose tooltip tells why.
class LineNumberGutter : public QWidget {
    Q_OBJECT

  public:
    explicit LineNumberGutter(LyricEditor* editor);

    struct Entry {
        qreal top = 0;  // of the shown line, in the editor's viewport coordinates
        qreal baseline = 0;
        std::int64_t number = 0;
    };

    // The numbers on screen, top to bottom, as they are painted.
    std::vector<Entry> visible_numbers() const;

    // What marks the line that starts at a document position: the mark's tooltip, or an empty
    // text for no mark. None at first.
    using MarkTips = std::function<QString(std::size_t line_start)>;
    void set_mark_tips(MarkTips tips);

    struct Mark {
        qreal top = 0;  // of the shown line, in the editor's viewport coordinates
        qreal height = 0;
        std::int64_t number = 0;
        QString tip;
    };
    // The marks on screen, top to bottom, as they are painted.
    std::vector<Mark> visible_marks() const;
    // Where a mark is painted beside the line whose top and height are given.
    QRectF mark_area(qreal top, qreal height) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    static std::vector<Entry> numbers_among(const std::vector<VisibleLine>& lines);
    std::vector<Mark> marks_among(const std::vector<VisibleLine>& lines) const;

    LyricEditor* editor_;
    MarkTips mark_tips_;
};

}  // namespace quilmere::ui
