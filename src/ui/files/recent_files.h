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
    // Puts `path` first, once, dropping the oldest beyond LIMIT, with the encoding it was read
    // in (an option name such as "shift_jis"; empty for UTF-8, or for a file saved).
    void add(const QString& path, const QString& encoding = {});
    void remove(const QString& path);
    // The encoding `path` was last read in, so that reopening it needs no question; empty for
    // UTF-8 and for files not read.
    QString encoding_of(const QString& path) const;
};

}  // namespace quilmere::ui
