#include "ui/timeline/timeline_ruler.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

#include "ui/timeline/timeline_look.h"

namespace quilmere::ui {

text::Milliseconds ruler_step(double pixels_per_ms, qreal room) {
    static constexpr std::array<text::Milliseconds, 15> STEPS = {
        100,   200,   500,    1000,   2000,   5000,    10000,  15000,
        30000, 60000, 120000, 300000, 600000, 1800000, 3600000};
    for (const text::Milliseconds step : STEPS) {
        if (static_cast<double>(step) * pixels_per_ms >= room) {
            return step;
        }
    }
    return STEPS.back();
}

QString ruler_label(text::Milliseconds time, text::Milliseconds step) {
    const text::Milliseconds minutes = time / 60000;
    const text::Milliseconds seconds = time / 1000 % 60;
    QString label = QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
    if (step < 1000) {
        label += QStringLiteral(".%1").arg(time / 100 % 10);
    }
    return label;
}

void paint_ruler(QPainter& painter, const TimelineScale& scale, qreal height, qreal label_height) {
    painter.fillRect(QRectF(0, 0, scale.width(), height), RULER_GROUND);
    const QFontMetricsF metrics(painter.font());
    const qreal room = metrics.horizontalAdvance(QStringLiteral("00:00.0")) + 12;
    const double pixels_per_ms = scale.width() / scale.span();
    const text::Milliseconds step = ruler_step(pixels_per_ms, room);
    painter.setPen(RULER_INK);
    auto tick = static_cast<text::Milliseconds>(std::floor(scale.from() / step)) * step;
    for (; static_cast<double>(tick) <= scale.to(); tick += step) {
        const qreal x = std::round(scale.x_of(static_cast<double>(tick)));
        painter.fillRect(QRectF(x, height - 5, 1, 5), RULER_INK);
        painter.drawText(QRectF(x + 3, 0, room, label_height), Qt::AlignVCenter | Qt::AlignLeft,
                         ruler_label(tick, step));
    }
}

}  // namespace quilmere::ui
