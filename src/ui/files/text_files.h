#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "text/encoding/text_encoding.h"

class QWidget;

namespace quilmere::ui {

// What reading or writing a lyric file gives: the text, or a message for the user.
struct FileOutcome {
    bool ok = false;
    QString text;   // the file's text after a successful read
    QString error;  // why it failed, in the user's words
};

// For a file that is not UTF-8: an encoding it may be in and the whole text as it reads in it.
// Never put into the input without the user's say-so.
struct EncodingOffer {
    text::Encoding encoding;
    QString text;
};

// Reads a whole UTF-8 file (CR LF and CR become LF, a byte-order mark stays).
// When it is not UTF-8, `offers` (if given) gets the encoding it reads in, where one can be
// told, or each that reads it whole, likeliest first, where the program cannot tell them apart.
FileOutcome read_lyric_file(const QString& path, std::vector<EncodingOffer>* offers = nullptr);

// Reads a whole file in `encoding`, as strictly as UTF-8: the first invalid or unmappable
// sequence fails it, with its byte offset in the message.
FileOutcome read_lyric_file_as(const QString& path, text::Encoding encoding);

// The encoding the program tells for the file's bytes, when it can; nothing when it cannot or
// the file cannot be read.
std::optional<text::Encoding> detect_file_encoding(const QString& path);

// The first `count` lines of `text`, for a preview.
QString first_lines(const QString& text, int count);

// Writes `text` as UTF-8 with the platform's line terminator, atomically: on failure an
// existing file keeps its bytes.
FileOutcome write_lyric_file(const QString& path, const QString& text);

// Lets files dropped onto `editor` be opened through `open`, instead of their names being
// pasted as text.
void accept_file_drops(QWidget* editor, std::function<void(const QString&)> open);

}  // namespace quilmere::ui
