#include "ui/files/recent_files.h"

#include <QVariantMap>
#include <iterator>

#include "ui/view_settings.h"

namespace quilmere::ui {

namespace {

const QString KEY = QStringLiteral("recentFiles");
const QString ENCODINGS_KEY = QStringLiteral("recentEncodings");

}  // namespace

QStringList RecentFiles::paths() const {
    return view_settings()->value(KEY).toStringList().mid(0, LIMIT);
}

void RecentFiles::add(const QString& path, const QString& encoding) {
    QStringList list = paths();
    list.removeAll(path);
    list.prepend(path);
    list = list.mid(0, LIMIT);
    const auto settings = view_settings();
    settings->setValue(KEY, list);
    // Only the listed files keep an encoding.
    QVariantMap encodings = settings->value(ENCODINGS_KEY).toMap();
    encodings.remove(path);
    if (!encoding.isEmpty()) {
        encodings.insert(path, encoding);
    }
    for (auto it = encodings.begin(); it != encodings.end();) {
        it = list.contains(it.key()) ? std::next(it) : encodings.erase(it);
    }
    settings->setValue(ENCODINGS_KEY, encodings);
}

void RecentFiles::remove(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    const auto settings = view_settings();
    settings->setValue(KEY, list);
    QVariantMap encodings = settings->value(ENCODINGS_KEY).toMap();
    encodings.remove(path);
    settings->setValue(ENCODINGS_KEY, encodings);
}

QString RecentFiles::encoding_of(const QString& path) const {
    return view_settings()->value(ENCODINGS_KEY).toMap().value(path).toString();
}

}  // namespace quilmere::ui
