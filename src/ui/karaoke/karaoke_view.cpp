#include "ui/karaoke/karaoke_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "media/playback_clock.h"
#include "text/lyrics/tags/format_defaults.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/karaoke/karaoke_painter.h"
#include "ui/pages/page_marks.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

text::Milliseconds default_min_page() {
    return text::threshold_milliseconds(
        text::parse_threshold_utf8(text::DEFAULT_MIN_PAGE).value_or(0));
}

}  // namespace

KaraokeView::KaraokeView(media::PlaybackClock& clock, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      min_page_(default_min_page()),
      lay_out_([this](std::optional<std::size_t> page) { return lay_out(page); }) {
    setFocusPolicy(Qt::StrongFocus);
    // Every frame paints the whole widget: nothing of the parent need show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    read_again();
}

void KaraokeView::set_text(const QString& text, text::TagForm form) {
    text_ = text;
    form_ = form;
    read_again();
}

void KaraokeView::set_min_page(text::Milliseconds min_page) {
    if (min_page != min_page_) {
        min_page_ = min_page;
        read_again();
    }
}

void KaraokeView::set_look(const KaraokeLook& look) {
    look_ = look;
    update();
}

void KaraokeView::read_again() {
    pictures_.clear();
    const std::u16string_view units = utf16_view(text_);
    screen_ = text::prepare_screen(units, form_);
    findings_ = text::check_pages(units, form_, min_page_);
    update();
}

KaraokeLayout KaraokeView::lay_out(std::optional<std::size_t> page) const {
    KaraokeLayout layout = lay_out_page(screen_, text_, page, QRectF(rect()), drawn_family(look_));
    if (page) {
        for (const text::PageFinding& finding :
             text::page_findings(screen_.model(), *page, findings_)) {
            layout.findings << finding_tip({finding.start, finding.kind, finding.figure});
        }
    }
    return layout;
}

PageSetting KaraokeView::setting(qreal pixel_ratio) const {
    return {QRectF(rect()), look_, pixel_ratio};
}

const KaraokeLayout& KaraokeView::layout_at(text::Milliseconds time) {
    return pictures_
        .picture(text::screen_at(screen_, time).page, setting(devicePixelRatioF()), lay_out_)
        .layout;
}

void KaraokeView::paint_at(QPainter& painter, text::Milliseconds time) {
    text::screen_at(screen_, time, frame_);
    const PageSetting now = setting(painter.device()->devicePixelRatioF());
    const PagePicture& picture = pictures_.picture(frame_.page, now, lay_out_);
    paint_karaoke_frame(painter, picture.layout, picture.layers, frame_, screen_, look_);
    if (const auto next = text::next_page(screen_.model(), time)) {
        pictures_.draw_ahead(next, now, lay_out_);
    }
}

void KaraokeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_at(painter, clock_.position());
    ++frames_painted_;
}

void KaraokeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (const DrawnLine& line : layout_at(clock_.position()).lines) {
        if (line.hit.contains(event->position())) {
            clock_.seek(screen_.model().lines[line.line].from);
            update();
            return;
        }
    }
}

}  // namespace quilmere::ui
