#include "ui/window/command_line.h"

#include <QFileInfo>

#include "ui/window/file_commands.h"
#include "ui/window/main_window.h"

namespace quilmere::ui {

void open_command_line_files(MainWindow& window, const QStringList& files,
                             const std::function<void(const QString&)>& warn) {
    if (files.isEmpty()) {
        return;
    }
    if (files.size() > 1) {
        warn(QStringLiteral("quilmere: only one file is opened; ignored: %1")
                 .arg(files.mid(1).join(QLatin1Char(' '))));
    }
    // The error box names the file in full, wherever the program was started.
    window.files().open_path(QFileInfo(files.constFirst()).absoluteFilePath());
}

}  // namespace quilmere::ui
