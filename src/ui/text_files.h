#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quilmere::ui {

// What reading or writing a lyric file gives: the text, or a message for the user.
struct FileOutcome {
    bool ok = false;
    QString text;   // the file's text after a successful read
    QString error;  // why it failed, in the user's words
};

// Reads a whole UTF-8 file (CR LF and CR become LF, a byte-order mark stays).
FileOutcome read_lyric_file(const QString& path);

// Writes `text` as UTF-8 with the platform's line terminator, atomically: on failure an
// existing file keeps its bytes.
FileOutcome write_lyric_file(const QString& path, const QString& text);

// Lets files dropped onto `editor` be opened through `open`, instead of their names being
// pasted as text.
void accept_file_drops(QWidget* editor, std::function<void(const QString&)> open);

}  // namespace quilmere::ui
