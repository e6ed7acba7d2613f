#pragma once

#include <QImage>

#include "text/lyrics/screen/screen_model.h"
#include "ui/karaoke/karaoke_layout.h"
#include "ui/karaoke/karaoke_look.h"

class QPainter;

namespace quilmere::ui {

// A page drawn once in either state, on the ground: its lines' and readings' outline paths
// filled, then their glyph paths. Each frame takes from these the part of every line and
// reading left of its wipe's edge from the sung one and the rest from the unsung one, which
// costs two copies of pixels rather than filling the paths again.
struct PageLayers {
    QImage unsung;
    QImage sung;
};

// `pixel_ratio`: device pixels to a pixel of the layout, as the painted device has them.
PageLayers draw_page_layers(const KaraokeLayout& layout, const KaraokeLook& look,
                            qreal pixel_ratio);

// Paints one frame of the karaoke screen: the page of `layout` at the fills of `frame` (the
// screen at a time within the page), each line and reading cut at its wipe's edge, the
// countdown's dots and the footer; or a refused text's reasons.
void paint_karaoke_frame(QPainter& painter, const KaraokeLayout& layout, const PageLayers& layers,
                         const text::ScreenFrame& frame, const text::ScreenModel& screen,
                         const KaraokeLook& look);

}  // namespace quilmere::ui
