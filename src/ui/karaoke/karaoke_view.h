#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/screen/screen_model.h"
#include "text/lyrics/tags/tag_form.h"
#include "ui/karaoke/karaoke_layout.h"
#include "ui/karaoke/karaoke_look.h"
#include "ui/karaoke/page_pictures.h"

class QPainter;

namespace quilmere::media {
class PlaybackClock;
}

namespace quilmere::ui {

// The karaoke screen's page at the clock's position, painted whenever it is asked to (the
// screen window asks at every frame while the clock plays). A click on a line seeks the clock
// to the line's start.
class KaraokeView : public QWidget {
    Q_OBJECT

  public:
    explicit KaraokeView(media::PlaybackClock& clock, QWidget* parent = nullptr);

    // Reads `text` again in `form`: its screen model and its page check.
    void set_text(const QString& text, text::TagForm form);
    // The shortest page for the page check's findings under the page.
    void set_min_page(text::Milliseconds min_page);
    void set_look(const KaraokeLook& look);
    const KaraokeLook& look() const { return look_; }

    const text::ScreenModel& screen() const { return screen_; }
    media::PlaybackClock& clock() const { return clock_; }

    // One frame at `time` over the whole widget's rectangle.
    void paint_at(QPainter& painter, text::Milliseconds time);
    // The layout of the page shown at `time`, at the widget's size.
    const KaraokeLayout& layout_at(text::Milliseconds time);
    std::int64_t frames_painted() const { return frames_painted_; }

    QSize sizeHint() const override { return {960, 540}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    KaraokeLayout lay_out(std::optional<std::size_t> page) const;
    PageSetting setting(qreal pixel_ratio) const;
    void read_again();

    media::PlaybackClock& clock_;
    QString text_;
    text::TagForm form_ = text::TagForm::standard;
    text::Milliseconds min_page_;
    KaraokeLook look_;
    text::ScreenModel screen_;
    std::vector<text::PageFinding> findings_;
    text::ScreenFrame frame_;  // kept to reuse its memory
    PagePictures pictures_;
    PagePictures::LayOut lay_out_;
    std::int64_t frames_painted_ = 0;
};

}  // namespace quilmere::ui
