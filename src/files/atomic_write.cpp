#include "files/atomic_write.h"

#include <QFile>

#include "files/failure_reason.h"
#include "files/file_replacement.h"

namespace quilmere::files {

WriteOutcome write_file_atomically(const QString& path, std::string_view bytes) {
    const int error = replace_file(QFile::encodeName(path).toStdString(), bytes);
    if (error != 0) {
        return {false, error, failure_reason(FileAction::write, error)};
    }
    return {true, 0, {}};
}

}  // namespace quilmere::files
