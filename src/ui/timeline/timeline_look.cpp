#include "ui/timeline/timeline_look.h"

#include "ui/karaoke/timing_refusal_text.h"
#include "ui/pauses/pause_column.h"

namespace quilmere::ui {

QColor marker_color(MarkerKind kind) {
    // Apart from each other, from the bands and from the finding marks' red.
    switch (kind) {
        case MarkerKind::pause:
            return {0x1c, 0x71, 0xd8};
        case MarkerKind::count:
            return {0x26, 0xa2, 0x69};
        case MarkerKind::balanced:
            return {0x91, 0x41, 0xac};
        case MarkerKind::headers:
            return {0x77, 0x76, 0x7b};
        case MarkerKind::by_hand:
            break;
    }
    return {0xe6, 0x61, 0x00};
}

QString marker_color_name(MarkerKind kind) {
    switch (kind) {
        case MarkerKind::pause:
            return QStringLiteral("青");
        case MarkerKind::count:
            return QStringLiteral("緑");
        case MarkerKind::balanced:
            return QStringLiteral("紫");
        case MarkerKind::headers:
            return QStringLiteral("灰");
        case MarkerKind::by_hand:
            break;
    }
    return QStringLiteral("橙");
}

QString marker_tip(const BlankMarker& marker) {
    QString why;
    switch (marker.kind) {
        case MarkerKind::pause:
            why = QStringLiteral("間");
            break;
        case MarkerKind::count:
            why = QStringLiteral("行数");
            break;
        case MarkerKind::balanced:
            why = QStringLiteral("均等なページ");
            break;
        case MarkerKind::headers:
            why = QStringLiteral("ヘッダー行の後");
            break;
        case MarkerKind::by_hand:
            why = QStringLiteral("手動");
            break;
    }
    QString tip = QStringLiteral("空行: %1（%2）").arg(why, marker_color_name(marker.kind));
    if (marker.pause) {
        tip += QStringLiteral("\n間 %1 秒").arg(pause_figure(*marker.pause, marker.interval));
    }
    return tip;
}

QString timeline_legend() {
    return QStringLiteral(
        "空行の印: 青 = 間、緑 = 行数、紫 = 均等なページ、灰 = ヘッダー行の後、橙 = 手動\n"
        "斜線: 閾値以上の間\n"
        "赤い三角: ページの問題\n"
        "クリック: その時刻へ / Ctrl+ホイール: 拡大・縮小 / ホイール: 前後へ / "
        "行をダブルクリック: 出力のその行へ");
}

}  // namespace quilmere::ui

namespace quilmere::ui {

QString refusal_line(const text::TimingRead& read) {
    if (read.refused.empty()) {
        return {};
    }
    const text::RefusedTimedLine& first = read.refused.front();
    QString line = QStringLiteral("行を時間に並べられません。%1 行目: %2")
                       .arg(first.line + 1)
                       .arg(timing_refusal_text(first.reason));
    if (read.refused.size() > 1) {
        line += QStringLiteral("（ほか %1 行）").arg(read.refused.size() - 1);
    }
    return line;
}

}  // namespace quilmere::ui
