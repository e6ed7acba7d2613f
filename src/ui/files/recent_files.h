#pragma once

#include <QString>
#include <QStringList>

namespace quilmere::ui {

// The files last opened or saved, newest first, kept in the user's configuration folder through
// QSettings (settings.json holds only what the window has always kept).
class RecentFiles {
  public:
    static constexpr int LIMIT = 10;

    QStringList paths() const;
    // Puts `path` first, once, dropping the oldest beyond LIMIT.
    void add(const QString& path);
    void remove(const QString& path);
};

}  // namespace quilmere::ui
