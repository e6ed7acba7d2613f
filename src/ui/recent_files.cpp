/*
 * Keeps the list of recently used paths, newest first, in an INI file through QSettings; each
 * method reads the stored list afresh.
 */
#include "ui/recent_files.h"

#include <QSettings>

namespace quilmere::ui {

namespace {

const QString KEY = QStringLiteral("recentFiles");

// An INI file of the program's own under the user's configuration folder.
QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quilmere"),
                     QStringLiteral("quilmere"));
}

}  // namespace

QStringList RecentFiles::paths() const {
    return settings().value(KEY).toStringList().mid(0, LIMIT);
}

void RecentFiles::add(const QString& path) {
    QStringList list = paths();
    // Taken out before it is put in front, so a path is listed once: adding b to a, b, c gives b,
    // a, c.
    list.removeAll(path);
    list.prepend(path);
    settings().setValue(KEY, list.mid(0, LIMIT));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    settings().setValue(KEY, list);
}

}  // namespace quilmere::ui
