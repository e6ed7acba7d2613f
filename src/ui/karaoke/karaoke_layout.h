#pragma once

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "text/lyrics/screen/screen_model.h"

namespace quilmere::ui {

// Where a page's parts go on the screen, made once for a page, a size and a font and drawn
// again at every frame: the glyphs as paths, and the left and right of every segment
// and every piece of a reading, between which the wipe runs.

struct WipeSpan {
    qreal left = 0;
    qreal right = 0;
};

struct DrawnText {
    QPainterPath glyphs;
    qreal outline = 0;  // the width of the stroke around the glyphs, outside their edges
    QRectF ink;         // where its pixels lie, the outline's included
    QRectF box;         // the advance box: the text's width, from its em top to its em bottom
    std::vector<WipeSpan> spans;  // one for each segment, or for each piece of a reading
};

struct DrawnRuby {
    std::size_t ruby = 0;  // index into ScreenModel::rubies
    DrawnText reading;
};

struct DrawnLine {
    std::size_t line = 0;  // index into TimingModel::lines
    DrawnText text;
    QRectF hit;  // the line with its readings' band, where a click seeks to its start
    std::vector<DrawnRuby> rubies;  // in the model's order of the line's rubies
};

struct KaraokeLayout {
    QRectF area;
    std::optional<std::size_t> page;
    QFont font;  // the lines' font; a reading's is half its size
    std::vector<DrawnLine> lines;
    // The countdown: its dots' centres from the first, left to right, and their radius.
    std::vector<QPointF> dots;
    qreal dot_radius = 0;
    // Below the page: 「3 / 12」 and the page's findings.
    QRectF footer;
    QFont footer_font;
    QString page_number;
    QStringList findings;
    // A refused text's reasons, in place of a page.
    QString message;
    QFont message_font;
};

// The lines of page `page` of `screen` (prepared from `text`), centred one under the other in
// `area` in the largest size at which a page of four lines and its longest line fit, in the font
// `family` (the footer in the application's font).
KaraokeLayout lay_out_page(const text::ScreenModel& screen, const QString& text,
                           std::optional<std::size_t> page, const QRectF& area,
                           const QString& family);

// Where the wipe has reached in `drawn` at the fills of its spans: the right of the last span
// begun; the box's left before any.
qreal wipe_edge(const DrawnText& drawn, std::span<const double> fills);

}  // namespace quilmere::ui
