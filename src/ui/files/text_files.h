#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "text/encoding/file_codec.h"
#include "text/encoding/file_text.h"
#include "text/encoding/text_encoding.h"
#include "ui/text_bridge.h"

class QWidget;

namespace quilmere::ui {

// What reading or writing a lyric file gives: the text, or a message for the user.
struct FileOutcome {
    bool ok = false;
    QString text;   // the file's text after a successful read
    QString error;  // why it failed, in the user's words
};

// A lyric file's bytes, read once from the disk, and what they read as in each encoding, each
// decoded once however often it is asked for: the offer, the encoding choice and its previews
// work from here.
class LyricFile {
  public:
    explicit LyricFile(const QString& path);

    // Why the file could not be read; empty when it was.
    const QString& read_error() const { return read_error_; }

    // The whole text in `encoding`, read as strictly as UTF-8 (CR LF and CR become LF, a
    // byte-order mark stays): the first invalid or unmappable sequence fails it, with its byte
    // offset in the message.
    FileOutcome text_in(text::Encoding encoding);

    // The first `count` lines in `encoding`, or why the file is not its text.
    QString preview_in(text::Encoding encoding, int count);

    // The encoding the program tells for the bytes, when it can; nothing when it cannot or the
    // file cannot be read.
    std::optional<text::Encoding> detected();

    // For a file that is not UTF-8, the encodings to offer it in: the one the program tells, or
    // each that reads it whole, likeliest first, where it cannot tell them apart. Their texts
    // are the detector's own decodes. Nothing when the file cannot be read.
    std::vector<text::Encoding> offered();

  private:
    explicit LyricFile(text::FileBytes file);

    QString read_error_;
    text::FileText text_;
};

// The first `count` lines of `text`, for a preview.
QString first_lines(std::u16string_view text, int count);
inline QString first_lines(const QString& text, int count) {
    return first_lines(utf16_view(text), count);
}

// Writes `text` as UTF-8 with the platform's line terminator, atomically: on failure an
// existing file keeps its bytes.
FileOutcome write_lyric_file(const QString& path, const QString& text);

// Lets files dropped onto `editor` be opened through `open`, instead of their names being
// pasted as text.
void accept_file_drops(QWidget* editor, std::function<void(const QString&)> open);

}  // namespace quilmere::ui
