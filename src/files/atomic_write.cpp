#include "files/atomic_write.h"

#include <QSaveFile>

namespace quilmere::files {

WriteOutcome write_file_atomically(const QString& path, std::string_view bytes) {
    // QSaveFile writes a temporary file beside the target and renames it over the target only
    // when everything was written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, file.errorString()};
    }
    // The bytes reach the disk only when flushed, and commit() does not report a failed final
    // flush in every Qt version (6.4 ignores it): it would rename a cut-off file over the old
    // one when the disk is full. So the flush is checked here.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    if (!file.commit()) {
        return {false, file.errorString()};
    }
    return {true, {}};
}

}  // namespace quilmere::files
