#include "ui/editor/editor_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace quilmere::ui {

QFont editor_font(const QFont& desktop_font) {
    // Monospaced first: the tags' digits line up from line to line.
    const QStringList wanted{QStringLiteral("Noto Sans Mono CJK JP"),
                             QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                             QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")};
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : wanted) {
        if (installed.contains(family)) {
            QFont font(family);
            font.setPointSizeF(desktop_font.pointSizeF());
            return font;
        }
    }
    return desktop_font;
}

}  // namespace quilmere::ui
