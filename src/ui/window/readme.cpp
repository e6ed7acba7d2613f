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

void open_readme(QWidget* parent, Dialogs& dialogs) {
    open_readme_in(get_app_dir(), parent, dialogs);
}

void open_readme_in(const QString& app_dir, QWidget* parent, Dialogs& dialogs) {
    const QString path = QDir(app_dir).filePath(QString::fromUtf8(README_FILE));
    if (!QFileInfo(path).isFile()) {
        dialogs.show_error(parent, QStringLiteral("read me.txt が見つかりません"));
        return;
    }
    // Whether the desktop manages to open it is its business.
    dialogs.open_url(QUrl::fromLocalFile(path));
}

void MainWindow::open_readme() {
    ui::open_readme(this, *dialogs_);
}

}  // namespace quilmere::ui
