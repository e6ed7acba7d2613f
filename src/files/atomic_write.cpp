#include "files/atomic_write.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "files/failure_reason.h"

namespace quilmere::files {

namespace {

// QSaveFile keeps only the system's text of a failure. The error number is read right after
// the failing call and trusted only when its text is the one QSaveFile kept.
int confirmed_code(int code, const QString& text) {
    return code != 0 && qt_error_string(code) == text ? code : 0;
}

// QSaveFile turns away a folder, and a file it may not write, with texts of its own before it
// touches the disk; here the system says why.
int refusal_code(const QString& path) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return EISDIR;
    }
    if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        return errno;
    }
    return 0;
}

WriteOutcome failed(int code, const QString& system_text) {
    return {false, code, failure_reason(FileAction::write, code, system_text)};
}

}  // namespace

WriteOutcome write_file_atomically(const QString& path, std::string_view bytes) {
    // QSaveFile writes a temporary file beside the target and renames it over the target only
    // when everything was written. It gives the new file the target's permissions, and over a
    // symbolic link it replaces the file the link points to, keeping the link.
    QSaveFile file(path);
    // A folder that forbids creating the temporary file may still hold a target we may write:
    // then, and only then, the file is written in place, which is not atomic (a failure
    // half-way leaves it cut off) but is the only way to save there at all.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        const int code = confirmed_code(errno, file.errorString());
        return failed(code != 0 ? code : refusal_code(path), file.errorString());
    }
    // The bytes reach the disk only when flushed, and commit() does not report a failed final
    // flush in every Qt version (6.4 ignores it): it would rename a cut-off file over the old
    // one when the disk is full. So the flush is checked here.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        // A short write sets no error on the file and a failed flush keeps no text ("Unknown
        // error"): the error number the failing write left is the reason.
        const int code = errno;
        const QString text = file.errorString();
        file.cancelWriting();
        return failed(code, text);
    }
    if (!file.commit()) {
        return failed(confirmed_code(errno, file.errorString()), file.errorString());
    }
    return {true, 0, {}};
}

}  // namespace quilmere::files
