#include "ui/window/settings_commands.h"

#include <QWidget>

#include "settings/settings_file.h"
#include "settings/window_geometry.h"
#include "ui/session/format_parameters.h"
#include "ui/window/dialogs.h"

namespace quilmere::ui {

QString geometry_string(const QWidget& window) {
    return QString::fromStdString(
        settings::format_geometry(window.width(), window.height(), window.x(), window.y()));
}

bool SettingsCommands::save_settings() {
    settings::Settings current;
    current.threshold = parameters_.threshold_text().toStdString();
    current.line_count = parameters_.line_count_text().toStdString();
    current.window_geometry = geometry_string(*window_).toStdString();
    std::string error;
    if (settings::save_settings(current, settings::SETTINGS_FILE, &error)) {
        return true;
    }
    last_error_ = QString::fromStdString(error);
    return false;
}

void SettingsCommands::reset_settings() {
    parameters_.set_threshold_text(QString::fromUtf8(settings::DEFAULT_THRESHOLD));
    parameters_.set_line_count_text(QString::fromUtf8(settings::DEFAULT_LINE_COUNT));
    if (!save_settings()) {
        dialogs_.show_error(window_,
                            QStringLiteral("設定を保存できませんでした: %1\n%2")
                                .arg(QString::fromUtf8(settings::SETTINGS_FILE), last_error_));
    }
}

}  // namespace quilmere::ui
