#include "ui/window/song_memory.h"

#include <QFileInfo>
#include <QStringList>

#include "ui/view_settings.h"

namespace quilmere::ui {

namespace {

const QString KEY = QStringLiteral("songs/pairs");
const QChar SEPARATOR = QLatin1Char('\t');  // in no path a file dialog gives

}  // namespace

void SongMemory::remember(const QString& lyrics, const QString& song) {
    const auto settings = view_settings();
    QStringList pairs = settings->value(KEY).toStringList();
    pairs.removeIf([&](const QString& pair) { return pair.section(SEPARATOR, 0, 0) == lyrics; });
    pairs.prepend(lyrics + SEPARATOR + song);
    settings->setValue(KEY, pairs.mid(0, LIMIT));
}

QString SongMemory::song_for(const QString& lyrics) {
    for (const QString& pair : view_settings()->value(KEY).toStringList()) {
        if (pair.section(SEPARATOR, 0, 0) == lyrics) {
            return pair.section(SEPARATOR, 1);
        }
    }
    return {};
}

bool is_song_file(const QString& path) {
    static const QStringList SUFFIXES{QStringLiteral("mp3"),  QStringLiteral("m4a"),
                                      QStringLiteral("aac"),  QStringLiteral("ogg"),
                                      QStringLiteral("opus"), QStringLiteral("flac"),
                                      QStringLiteral("wav")};
    return SUFFIXES.contains(QFileInfo(path).suffix().toLower());
}

}  // namespace quilmere::ui
