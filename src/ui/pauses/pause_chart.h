#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "text/lyrics/pauses.h"

namespace quilmere::ui {

// A histogram of the pauses of the input on a logarithmic time axis, with the threshold as a
// vertical line the user drags, or moves with the keys while the chart has the focus: Left and
// Right by one bar, Home and End to the ends of the axis. What is painted is also told to
// assistive tools: the counts and the threshold are the accessible description. Painted by hand:
// the axis, the bars and one draggable line are a few dozen lines here, where a chart library would
// need a custom item for the line and its dragging all the same.
class PauseChart : public QWidget {
    Q_OBJECT

  public:
    // The axis runs from 0.05 s to 60 s; shorter and longer pauses count in the end bars.
    static constexpr text::Centiseconds AXIS_START = 5;
    static constexpr text::Centiseconds AXIS_END = 6000;

    explicit PauseChart(QWidget* parent = nullptr);

    // The text whose pauses are shown.
    void set_text(const QString& text);
    // A threshold that does not parse leaves the line where it was.
    void set_threshold(std::optional<text::Centiseconds> threshold);
    void set_line_count(std::optional<text::LineCount> line_count);

    text::Centiseconds threshold() const { return threshold_; }
    // 「段落 12 ・ 空行 31」 for the current threshold and interval.
    QString counts_text() const;
    // What stands in place of the chart when there is nothing to draw, or empty.
    QString notice() const { return notice_; }

    // The threshold line's x, and the time at an x, in this widget's coordinates.
    qreal x_of(text::Centiseconds time) const;
    text::Centiseconds time_at(qreal x) const;

    QSize sizeHint() const override { return {320, 240}; }
    QSize minimumSizeHint() const override { return {200, 160}; }

  signals:
    // The user drags the line: at every move, and once more where it is let go. A key that
    // moves the line sends both at once.
    void threshold_dragged(text::Centiseconds threshold);
    void threshold_released(text::Centiseconds threshold);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRectF plot() const;
    int bin_of(text::Centiseconds pause) const;
    text::Centiseconds bin_start(int bin) const;
    // Where the line goes for a key that moves it, or nothing for any other key.
    std::optional<text::Centiseconds> key_target(int key) const;
    // Repaints, and tells assistive tools what the chart now shows.
    void show_state();

    std::vector<text::LinePause> lines_;
    std::vector<int> bins_;
    text::Centiseconds threshold_;
    text::LineCount line_count_;
    QString notice_;
    bool dragging_ = false;
};

}  // namespace quilmere::ui
