#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace quilmere::ui {

class LyricEditor;

// The line numbers beside an editor: a painted strip in the editor's left viewport margin,
// six digits of the editor's font wide. It paints only the lines on screen, at the height at
// which the editor shows them, so the numbers stay beside their lines at any scroll position.
// The user can neither edit nor focus it.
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

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    LyricEditor* editor_;
};

}  // namespace quilmere::ui
