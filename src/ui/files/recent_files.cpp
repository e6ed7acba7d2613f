#include "ui/files/recent_files.h"

#include "ui/view_settings.h"

namespace quilmere::ui {

namespace {

const QString KEY = QStringLiteral("recentFiles");

}  // namespace

QStringList RecentFiles::paths() const {
    return view_settings()->value(KEY).toStringList().mid(0, LIMIT);
}

void RecentFiles::add(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    list.prepend(path);
    view_settings()->setValue(KEY, list.mid(0, LIMIT));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    view_settings()->setValue(KEY, list);
}

}  // namespace quilmere::ui
