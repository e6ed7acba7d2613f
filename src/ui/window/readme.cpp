#include "ui/window/readme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace quilmere::ui {

QString get_app_dir() {
    return QCoreApplication::applicationDirPath();
}

QString find_readme(const QString& app_dir) {
    const QDir dir(app_dir);
    // The installed data folder is named relative to the program, so the package and a
    // `cmake --install --prefix` anywhere both find it, and no path of the build machine is
    // kept in the program.
    for (const QString& folder : {QString(), QString::fromUtf8(QUILMERE_DATA_FROM_BIN)}) {
        const QString path = QDir::cleanPath(dir.filePath(folder + QString::fromUtf8(README_FILE)));
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

void open_readme(QWidget* parent, Dialogs& dialogs) {
    open_readme_in(get_app_dir(), parent, dialogs);
}

void open_readme_in(const QString& app_dir, QWidget* parent, Dialogs& dialogs) {
    const QString path = find_readme(app_dir);
    if (path.isEmpty()) {
        dialogs.show_error(parent, QStringLiteral("read me.txt が見つかりません"));
        return;
    }
    // A desktop without a handler for text files (no xdg-open, say) fails silently otherwise.
    if (!dialogs.open_url(QUrl::fromLocalFile(path))) {
        dialogs.show_error(
            parent,
            QStringLiteral("read me.txt を開けません\n%1").arg(QDir::toNativeSeparators(path)));
    }
}

}  // namespace quilmere::ui
