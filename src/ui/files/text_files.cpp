#include "ui/files/text_files.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "files/atomic_write.h"
#include "files/failure_reason.h"
#include "text/encoding/file_codec.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

// Why the bytes are not the text of `encoding`. What to do about it is the caller's to say: the
// error box offers the encodings that read the file, and the encoding choice shows this beside
// the others. The bad byte is counted from 1, as a user counts.
QString not_valid(text::Encoding encoding, std::size_t error_offset) {
    const std::size_t byte = error_offset + 1;
    const std::string_view label = text::encoding_label(encoding);
    return QStringLiteral("%1 のテキストではありません（%2 バイト目）。")
        .arg(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())))
        .arg(byte);
}

text::FileBytes read_bytes(const QString& path) {
    // encodeName() gives the path in the bytes the file system expects, so names outside ASCII are
    // found.
    return text::read_file_bytes(QFile::encodeName(path).toStdString());
}

// The local file paths of a drag, or nothing when it carries anything else.
QStringList dropped_files(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            // One URL that is not local empties the whole result, including local paths already
            // gathered.
            return {};
        }
        paths.append(url.toLocalFile());
    }
    return paths;
}

// Takes over drags of exactly one local file. Anything else, such as text or two files, goes on to
// the editor's own handling.
class FileDropFilter : public QObject {
  public:
    FileDropFilter(std::function<void(const QString&)> open, QObject* parent)
        : QObject(parent), open_(std::move(open)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (dropped_files(drag->mimeData()).size() == 1) {
                    drag->acceptProposedAction();
                    // Returning true keeps the event from the editor, which could otherwise refuse
                    // the drag or insert the path as text.
                    return true;
                }
                break;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QStringList paths = dropped_files(drop->mimeData());
                if (paths.size() == 1) {
                    drop->acceptProposedAction();
                    open_(paths.constFirst());
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(const QString&)> open_;
};

}  // namespace

LyricFile::LyricFile(const QString& path) : LyricFile(read_bytes(path)) {}

// Only the bytes are moved out, so system_error can still be read in the body.
LyricFile::LyricFile(text::FileBytes file) : text_(std::move(file.bytes)) {
    if (file.system_error != 0) {
        read_error_ = files::failure_reason(files::FileAction::read, file.system_error);
    }
}

FileOutcome LyricFile::text_in(text::Encoding encoding) {
    // Checked before decoding, here and in the other queries, so that a file that could not be
    // read is not treated as text.
    if (!read_error_.isEmpty()) {
        return {false, {}, read_error_};
    }
    const text::DecodedText& decoded = text_.in(encoding);
    if (!decoded.ok) {
        return {false, {}, not_valid(encoding, decoded.error_offset)};
    }
    return {true, to_qstring(decoded.text), {}};
}

QString LyricFile::preview_in(text::Encoding encoding, int count) {
    if (!read_error_.isEmpty()) {
        return read_error_;
    }
    // `count` limits what is shown, not what is decoded: an invalid byte far below the previewed
    // lines still gives the message instead of a preview.
    const text::DecodedText& decoded = text_.in(encoding);
    return decoded.ok ? first_lines(decoded.text, count)
                      : not_valid(encoding, decoded.error_offset);
}

std::optional<text::Encoding> LyricFile::detected() {
    if (!read_error_.isEmpty()) {
        return std::nullopt;
    }
    return text_.detect().encoding;
}

// An empty list can mean a UTF-8 file or a failed read; read_error() tells the two apart.
std::vector<text::Encoding> LyricFile::offered() {
    if (!read_error_.isEmpty()) {
        return {};
    }
    const text::Detection detection = text_.detect();
    if (detection.encoding) {
        if (*detection.encoding == text::Encoding::utf8) {
            return {};
        }
        return {*detection.encoding};
    }
    // With no single answer from the detector, its candidates are passed on in the order it gave
    // them.
    return detection.candidates;
}

// Looks for LF alone, which suits decoded text, and expects a `count` of at least 1. For "a\nb\nc"
// and 2, `end` goes to 2 and then 4, and the first 3 units, "a\nb", are returned without the
// closing break.
QString first_lines(std::u16string_view text, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count; ++line) {
        end = text.find(u'\n', end);
        if (end == std::u16string_view::npos) {
            // Fewer breaks than `count` means the whole text fits, including a final break.
            return to_qstring(text);
        }
        ++end;
    }
    return to_qstring(text.substr(0, end - 1));
}

FileOutcome write_lyric_file(const QString& path, const QString& text) {
    const std::string bytes = text::encode_text(to_code_points(text));
    const files::WriteOutcome written = files::write_file_atomically(path, bytes);
    // The text member stays empty even on success, since a write has none to give back.
    return {written.ok, {}, written.error};
}

void accept_file_drops(QWidget* editor, std::function<void(const QString&)> open) {
    // Drag and drop events reach a text editor through its viewport.
    QWidget* target = editor;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) {
        target = area->viewport();
    }
    // Qt runs the filter installed last first, so this one sees a drop before the scroll area's
    // own handling. The editor is its parent and deletes it, so whatever `open` captures has to
    // live as long as the editor.
    target->installEventFilter(new FileDropFilter(std::move(open), editor));
}

}  // namespace quilmere::ui
