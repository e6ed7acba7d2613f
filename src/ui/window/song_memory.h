#pragma once

#include <QString>

namespace quilmere::ui {

// Which song went with which lyric file, the last fifty pairs, in the user's preferences: opening
// a lyric file again opens its song again.
struct SongMemory {
    static constexpr int LIMIT = 50;

    static void remember(const QString& lyrics, const QString& song);
    // The song last opened with `lyrics`; empty for none.
    static QString song_for(const QString& lyrics);
};

// Whether `path` names an audio file the player opens, by its extension.
bool is_song_file(const QString& path);

}  // namespace quilmere::ui
