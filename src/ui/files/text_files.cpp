#include "ui/files/text_files.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

#include "files/atomic_write.h"
#include "files/failure_reason.h"
#include "text/encoding/encoding_detection.h"
#include "text/encoding/file_codec.h"
#include "text/encoding/file_layout.h"
#include "text/encoding/strict_decoder.h"
#include "ui/editor/text_bridge.h"

namespace quilmere::ui {

namespace {

QString from_utf16(const std::u16string& units) {
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

// The local file paths of a drag, or nothing when it carries anything else.
QStringList dropped_files(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths.append(url.toLocalFile());
    }
    return paths;
}

class FileDropFilter : public QObject {
  public:
    FileDropFilter(std::function<void(const QString&)> open, QObject* parent)
        : QObject(parent), open_(std::move(open)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (dropped_files(drag->mimeData()).size() == 1) {
                    drag->acceptProposedAction();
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

FileOutcome read_lyric_file(const QString& path, std::vector<EncodingOffer>* offers) {
    text::FileBytes file = text::read_file_bytes(QFile::encodeName(path).toStdString());
    if (file.system_error != 0) {
        return {false, {}, files::failure_reason(files::FileAction::read, file.system_error)};
    }
    // Checked strictly first; then Qt's decoder, which would otherwise replace what is not
    // UTF-8, turns the bytes straight into the editor's UTF-16 (keeping a byte-order mark).
    text::Utf8Checker check;
    if (!check.feed(file.bytes) || !check.finish()) {
        // Only offered: the detector's answer is a guess until the user has seen the text.
        if (offers != nullptr) {
            const text::Detection detection = text::detect_encoding(file.bytes);
            std::vector<text::Encoding> encodings = detection.candidates;
            if (detection.encoding && *detection.encoding != text::Encoding::utf8) {
                encodings.push_back(*detection.encoding);
            }
            for (const text::Encoding encoding : encodings) {
                const text::DecodedText decoded = text::decode_as(file.bytes, encoding);
                if (decoded.ok) {
                    offers->push_back({encoding, from_utf16(decoded.text)});
                }
            }
        }
        return {false,
                {},
                QStringLiteral("UTF-8 のテキストではありません（%1 バイト目）。"
                               "Shift_JIS など別の文字コードのファイルは、"
                               "UTF-8 で保存し直してから開いてください。")
                    .arg(check.error_offset() + 1)};
    }
    std::string& bytes = file.bytes;
    if (bytes.find('\r') != std::string::npos) {
        text::fold_carriage_returns(bytes);
    }
    // Qt's decoder would drop a leading byte-order mark; the file's text keeps every one.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return {true, decoder.decode(bytes), {}};
}

FileOutcome read_lyric_file_as(const QString& path, text::Encoding encoding) {
    if (encoding == text::Encoding::utf8) {
        return read_lyric_file(path);
    }
    const text::FileBytes file = text::read_file_bytes(QFile::encodeName(path).toStdString());
    if (file.system_error != 0) {
        return {false, {}, files::failure_reason(files::FileAction::read, file.system_error)};
    }
    const text::DecodedText decoded = text::decode_as(file.bytes, encoding);
    if (!decoded.ok) {
        return {false,
                {},
                QStringLiteral("%1 のテキストではありません（%2 バイト目）。")
                    .arg(QString::fromUtf8(
                        text::encoding_label(encoding).data(),
                        static_cast<qsizetype>(text::encoding_label(encoding).size())))
                    .arg(decoded.error_offset + 1)};
    }
    return {true, from_utf16(decoded.text), {}};
}

std::optional<text::Encoding> detect_file_encoding(const QString& path) {
    const text::FileBytes file = text::read_file_bytes(QFile::encodeName(path).toStdString());
    if (file.system_error != 0) {
        return std::nullopt;
    }
    return text::detect_encoding(file.bytes).encoding;
}

QString first_lines(const QString& text, int count) {
    qsizetype end = 0;
    for (int line = 0; line < count; ++line) {
        end = text.indexOf(QLatin1Char('\n'), end);
        if (end < 0) {
            return text;
        }
        ++end;
    }
    return text.left(end - 1);
}

FileOutcome write_lyric_file(const QString& path, const QString& text) {
    const std::string bytes = text::encode_text(to_code_points(text));
    const files::WriteOutcome written = files::write_file_atomically(path, bytes);
    return {written.ok, {}, written.error};
}

void accept_file_drops(QWidget* editor, std::function<void(const QString&)> open) {
    // Drag and drop events reach a text editor through its viewport.
    QWidget* target = editor;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) {
        target = area->viewport();
    }
    target->installEventFilter(new FileDropFilter(std::move(open), editor));
}

}  // namespace quilmere::ui
