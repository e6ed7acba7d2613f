#include "ui/karaoke/karaoke_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace quilmere::ui {

namespace {

// The outline is the stroke of the glyphs' edges, twice its width, under their fill.
void fill_text(QPainter& painter, const DrawnText& drawn, const QColor& outline,
               const QColor& fill) {
    painter.strokePath(
        drawn.glyphs, QPen(outline, 2 * drawn.outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(drawn.glyphs, fill);
}

QImage draw_layer(const KaraokeLayout& layout, qreal pixel_ratio, const QColor& outline,
                  const QColor& fill) {
    const QSize size(static_cast<int>(std::ceil(layout.area.width() * pixel_ratio)),
                     static_cast<int>(std::ceil(layout.area.height() * pixel_ratio)));
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(pixel_ratio);
    layer.fill(KaraokeLook::GROUND);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-layout.area.topLeft());
    for (const DrawnLine& line : layout.lines) {
        fill_text(painter, line.text, outline, fill);
        for (const DrawnRuby& ruby : line.rubies) {
            fill_text(painter, ruby.reading, outline, fill);
        }
    }
    return layer;
}

// Copies `drawn`'s sung part, left of `edge`, over the unsung page. Outside the text's box the
// edge goes to the ink's ends, so that no sliver of the other state shows there.
void wipe(QPainter& painter, const KaraokeLayout& layout, const PageLayers& layers,
          const DrawnText& drawn, qreal edge) {
    const QRectF& ink = drawn.ink;
    if (edge <= drawn.box.left()) {
        return;
    }
    if (edge >= drawn.box.right()) {
        edge = ink.right();
    }
    const QRectF sung(ink.topLeft(), QPointF(edge, ink.bottom()));
    const qreal ratio = layers.sung.devicePixelRatio();
    const QRectF source = sung.translated(-layout.area.topLeft());
    painter.drawImage(sung, layers.sung, QRectF(source.topLeft() * ratio, source.size() * ratio));
}

void paint_footer(QPainter& painter, const KaraokeLayout& layout) {
    const QString findings = layout.findings.join(QStringLiteral("　"));
    const QString gap = findings.isEmpty() ? QString() : QStringLiteral("　　");
    const QFontMetricsF metrics(layout.footer_font);
    const qreal width = metrics.horizontalAdvance(layout.page_number + gap + findings);
    qreal x = layout.footer.center().x() - width / 2;
    const qreal baseline = layout.footer.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(layout.footer_font);
    painter.setPen(KaraokeLook::NOTE);
    painter.drawText(QPointF(x, baseline), layout.page_number);
    x += metrics.horizontalAdvance(layout.page_number + gap);
    painter.setPen(KaraokeLook::WARNING);
    painter.drawText(QPointF(x, baseline), findings);
}

}  // namespace

PageLayers draw_page_layers(const KaraokeLayout& layout, const KaraokeLook& look,
                            qreal pixel_ratio) {
    return {draw_layer(layout, pixel_ratio, KaraokeLook::UNSUNG_OUTLINE, look.unsung),
            draw_layer(layout, pixel_ratio, KaraokeLook::SUNG_OUTLINE, look.sung)};
}

void paint_karaoke_frame(QPainter& painter, const KaraokeLayout& layout, const PageLayers& layers,
                         const text::ScreenFrame& frame, const text::ScreenModel& screen,
                         const KaraokeLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (!layout.message.isEmpty()) {
        painter.fillRect(layout.area, KaraokeLook::GROUND);
        painter.setFont(layout.message_font);
        painter.setPen(look.unsung);
        painter.drawText(layout.area.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         layout.message);
        return;
    }
    if (frame.page != layout.page || layout.lines.empty()) {
        painter.fillRect(layout.area, KaraokeLook::GROUND);
        paint_footer(painter, layout);
        return;
    }
    painter.drawImage(layout.area, layers.unsung);
    for (std::size_t k = 0; k < layout.lines.size() && k < frame.lines.size(); ++k) {
        const DrawnLine& line = layout.lines[k];
        const text::LineFill& fill = frame.lines[k];
        wipe(painter, layout, layers, line.text,
             wipe_edge(line.text, frame.fills_of(fill, screen.model())));
        const auto rubies = frame.rubies_of(fill);
        for (std::size_t r = 0; r < line.rubies.size() && r < rubies.size(); ++r) {
            const DrawnText& reading = line.rubies[r].reading;
            wipe(painter, layout, layers, reading,
                 wipe_edge(reading, frame.fills_of(rubies[r], screen)));
        }
    }
    painter.setPen(QPen(KaraokeLook::SUNG_OUTLINE, layout.dot_radius * 0.35));
    painter.setBrush(look.sung);
    for (int d = 0; d < frame.countdown_dots && d < static_cast<int>(layout.dots.size()); ++d) {
        painter.drawEllipse(layout.dots[static_cast<std::size_t>(d)], layout.dot_radius,
                            layout.dot_radius);
    }
    paint_footer(painter, layout);
}

}  // namespace quilmere::ui
