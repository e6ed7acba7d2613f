#pragma once

#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "media/waveform.h"
#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/timing/timing_model.h"
#include "ui/timeline/timeline_content.h"
#include "ui/timeline/timeline_scale.h"
#include "ui/timeline/waveform_columns.h"

class QPainter;

namespace quilmere::media {
class PlaybackClock;
}

namespace quilmere::ui {

// A text's timeline across the song: the waveform, every timed line as a span from its start to
// its end, pages as alternating bands, the blank lines as markers at the turns they make,
// coloured by their reason, pauses at or over the threshold hatched, the page check's marks and
// the clock's playhead (a frame timer repaints it while the clock plays). Without a song the
// lines and pages stand on their own time axis.
// A click seeks the clock; Ctrl+wheel zooms around the mouse, from the whole song (or the
// whole text without one) down to 2 s across; the wheel scrolls; a double-click on a line's
// span activates the line.
class TimelineView : public QWidget {
    Q_OBJECT

  public:
    explicit TimelineView(media::PlaybackClock& clock, QWidget* parent = nullptr);

    // The text, read at once in `form`; the blank lines and findings given before are placed
    // again on it, until new ones come.
    void set_text(const QString& text, text::TagForm form);
    // The same with its timing read already (read_timing of this very text).
    void set_timing(const QString& text, text::TimingRead read);
    // The text's blank lines and why each is there; `threshold` in milliseconds (pauses at or
    // over it are hatched); `balanced`: the count reason means balanced pages.
    void set_blank_lines(std::vector<text::FormBlankLineReason> blanks,
                         text::Milliseconds threshold, bool balanced);
    // The page check's findings of the text.
    void set_findings(std::vector<text::LineFinding> findings);
    // The song: its waveform (null while it decodes, or without one; it must outlive the view or
    // the next call) and its length, 0 without a song.
    void set_song(const media::Waveform* waveform, text::Milliseconds duration);

    // The timing of the text, and why it has no lines when it is refused (empty otherwise).
    const text::TimingRead& timing() const { return content_.read; }
    QString refusal() const { return refusal_; }

    // Where things stand at the widget's size and zoom: widget x against time in
    // milliseconds; a timed line's span (an index into timing().model.lines); a page's band
    // (into its pages); the flag of a blank line (an index into the blank lines given), none
    // when it has no place; the finding mark of a timed line, none when it has none.
    const TimelineScale& scale() const { return scale_; }
    void show_time(double from, double to);
    double x_of(double time) const { return scale_.x_of(time); }
    double time_at(double x) const { return scale_.time_at(x); }
    QRectF span_rect(std::size_t line) const;
    QRectF page_rect(std::size_t page) const;
    std::optional<QRectF> marker_rect(std::size_t blank) const;
    std::optional<QRectF> mark_rect(std::size_t line) const;
    // What a tooltip at `at` says: a finding mark's findings, a blank line's reason, else the
    // legend of the colours.
    QString tip_at(QPointF at) const;

    // The whole picture at the widget's size, as paintEvent draws it.
    void paint(QPainter& painter);
    const QTimer& frame_timer() const { return frame_timer_; }

    QSize sizeHint() const override { return {800, 150}; }
    QSize minimumSizeHint() const override { return {200, 90}; }

  signals:
    // A double-click on a line's span: `offset` is the line's first code unit in the text.
    void line_activated(std::size_t offset);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void place_again();
    void follow_clock();
    std::optional<std::size_t> line_at(QPointF at) const;

    media::PlaybackClock& clock_;
    QString text_;
    TimelineContent content_;
    QString refusal_;
    std::vector<text::FormBlankLineReason> blanks_;
    text::Milliseconds threshold_ = 0;
    bool balanced_ = false;
    std::vector<text::LineFinding> findings_;
    text::Milliseconds duration_ = 0;
    TimelineScale scale_;
    QTimer frame_timer_;

    WaveformColumns columns_;
};

}  // namespace quilmere::ui
