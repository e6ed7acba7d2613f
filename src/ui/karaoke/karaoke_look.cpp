#include "ui/karaoke/karaoke_look.h"

#include "ui/view_settings.h"

namespace quilmere::ui {

namespace {

QColor color_or(const QSettings& settings, const char* key, const QColor& fallback) {
    const QColor read(settings.value(QLatin1String(key)).toString());
    return read.isValid() ? read : fallback;
}

}  // namespace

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
