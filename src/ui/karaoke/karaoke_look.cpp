#include "ui/karaoke/karaoke_look.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "ui/view_settings.h"

namespace quilmere::ui {

namespace {

QColor color_or(const QSettings& settings, const char* key, const QColor& fallback) {
    const QColor read(settings.value(QLatin1String(key)).toString());
    return read.isValid() ? read : fallback;
}

}  // namespace

QString drawn_family(const KaraokeLook& look) {
    if (!look.font_family.isEmpty()) {
        return look.font_family;
    }
    const QString application = QGuiApplication::font().family();
    if (QFontDatabase::writingSystems(application).contains(QFontDatabase::Japanese)) {
        return application;
    }
    // Families made for Japanese first (CJK fonts name the region whose glyph shapes they draw),
    // sans-serif before others.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QLatin1String mark : {QLatin1String(" JP"), QLatin1String("Sans")}) {
        for (const QString& family : japanese) {
            if (family.contains(mark) && family.contains(QLatin1String("Sans"))) {
                return family;
            }
        }
    }
    return japanese.isEmpty() ? application : japanese.front();
}

KaraokeLook load_karaoke_look() {
    const auto settings = view_settings();
    KaraokeLook look;
    look.sung = color_or(*settings, KARAOKE_SUNG_KEY, look.sung);
    look.unsung = color_or(*settings, KARAOKE_UNSUNG_KEY, look.unsung);
    look.font_family = settings->value(QLatin1String(KARAOKE_FONT_KEY)).toString();
    return look;
}

void save_karaoke_look(const KaraokeLook& look) {
    const auto settings = view_settings();
    settings->setValue(QLatin1String(KARAOKE_SUNG_KEY), look.sung.name());
    settings->setValue(QLatin1String(KARAOKE_UNSUNG_KEY), look.unsung.name());
    settings->setValue(QLatin1String(KARAOKE_FONT_KEY), look.font_family);
}

}  // namespace quilmere::ui
