#pragma once

#include <QString>
#include <string_view>

namespace quilmere::files {

struct WriteOutcome {
    bool ok = false;
    QString error;  // why it failed, as the system put it; empty when ok
};

// Replaces the file at `path` with `bytes`, or creates it, so that it is either the old file or
// the whole new one: on any failure the old file keeps its bytes.
WriteOutcome write_file_atomically(const QString& path, std::string_view bytes);

}  // namespace quilmere::files
