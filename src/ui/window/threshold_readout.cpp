#include "ui/window/threshold_readout.h"

#include <QLabel>

#include "text/lyrics/pauses/pauses.h"

namespace quilmere::ui {

QString threshold_meaning(std::optional<text::Centiseconds> threshold) {
    if (!threshold) {
        return QStringLiteral("形式が違います");
    }
    QString seconds = QString::fromStdString(text::seconds_text(*threshold));
    seconds.replace(QLatin1Char('-'), QChar(0x2212));
    return QStringLiteral("= %1 秒").arg(seconds);
}

void show_threshold_meaning(QLabel& readout, std::optional<text::Centiseconds> threshold) {
    readout.setText(threshold_meaning(threshold));
    // The palette's own colours for a value that reads, a plain red for one that does not.
    readout.setStyleSheet(threshold ? QString() : QStringLiteral("color: #c62828;"));
}

}  // namespace quilmere::ui
