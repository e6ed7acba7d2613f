#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/pauses/threshold_suggestion.h"
#include "text/lyrics/tags/tag_form.h"
#include "ui/pauses/pause_bins.h"
#include "ui/session/pause_reading.h"

class QPushButton;

namespace quilmere::ui {

// A histogram of the pauses of the input on a logarithmic time axis, with the threshold as a
// vertical line the user drags, or moves with the keys while the chart has the focus: Left and
// Right by one bar, Home and End to the ends of the axis. The text is read by the rules of the
// reading's tag form; intervals (pauses from a line's start, its end being unknown) are drawn in a
// lighter shade. What is painted is also told to assistive tools: the counts and the threshold
// are the accessible description. Painted by hand: the axis, the bars and one draggable line are
// a few dozen lines here, where a chart library would need a custom item for the line and its
// dragging all the same.
class PauseChart : public QWidget {
    Q_OBJECT

  public:
    // The axis runs from 0.05 s to 60 s; shorter and longer pauses count in the end bars.
    static constexpr text::Centiseconds AXIS_START = PauseBins::AXIS_START;
    static constexpr text::Centiseconds AXIS_END = PauseBins::AXIS_END;

    explicit PauseChart(QWidget* parent = nullptr);

    // The text whose pauses are shown, read in its form; no text at first.
    void set_reading(std::shared_ptr<const PauseReading> reading);
    const std::shared_ptr<const PauseReading>& reading() const { return reading_; }
    // A threshold that does not parse leaves the line where it was.
    void set_threshold(std::optional<text::Centiseconds> threshold);
    void set_line_count(std::optional<text::LineCount> line_count);
    // Whether the counts are of balanced pages; off at first.
    void set_balance_pages(bool on);

    // Where the pauses of the text split into those inside a stanza and those between stanzas.
    // Where there is such a place, the line moves there as a drag that ends there moves it
    // (both signals are sent); otherwise nothing changes.
    text::ThresholdAdvice suggest_threshold();

    text::Centiseconds threshold() const { return threshold_; }
    // 「段落 12 ・ 空行 31」 for the current threshold and interval.
    QString counts_text() const;
    // How many of the pauses are intervals, 「間 12 件のうち 3 件は次の行の開始まで（〜）」, or
    // empty when none is.
    QString intervals_text() const;
    // What stands in place of the chart when there is nothing to draw, or empty.
    QString notice() const { return notice_; }
    // The note's button 「LRC として読む」, shown where the text has no standard tag but tags of
    // the LRC form, while the chart reads the standard form.
    QPushButton* read_as_lrc_button() const { return read_as_lrc_; }
    bool offers_lrc() const;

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
    // The note's button was pressed: the text is to be read in the LRC form.
    void read_as_lrc_requested();
    // A new reading of the text was shown.
    void pauses_read();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void read_text();
    QRectF notice_area() const;
    void place_read_as_lrc();
    QRectF plot() const;
    // Moves the line to `threshold` as a drag let go there does, where it stands elsewhere.
    void move_line(text::Centiseconds threshold);
    // The line at `threshold` as a drag let go there leaves it: both signals are sent.
    void let_go_at(text::Centiseconds threshold);
    // Where the line goes for a key that moves it, or nothing for any other key.
    std::optional<text::Centiseconds> key_target(int key) const;
    // Repaints, and tells assistive tools what the chart now shows.
    void show_state();

    std::shared_ptr<const PauseReading> reading_;
    PauseBins bins_;
    QPushButton* read_as_lrc_ = nullptr;
    text::Centiseconds threshold_;
    text::LineCount line_count_;
    bool balance_pages_ = false;
    QString notice_;
    bool dragging_ = false;
};

}  // namespace quilmere::ui
