#include "ui/view_settings.h"

namespace quilmere::ui {

std::unique_ptr<QSettings> view_settings() {
    // Named here rather than through the application's names, which the window does not set.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("quilmere"), QStringLiteral("quilmere"));
}

}  // namespace quilmere::ui
