#pragma once

#include <QString>
#include <string_view>

namespace quilmere::files {

struct WriteOutcome {
    bool ok = false;
    int system_error = 0;  // the error number behind a failure, 0 when ok or not known
    QString error;         // why it failed, in the user's words; empty when ok
};

// Replaces the file at `path` with `bytes`, or creates it, so that it is either the old file or
// the whole new one: on any failure the old file keeps its bytes. The one exception is a folder
// that forbids creating files: a target there that may be written is written in place.
WriteOutcome write_file_atomically(const QString& path, std::string_view bytes);

}  // namespace quilmere::files
