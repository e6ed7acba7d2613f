#pragma once

#include <QString>
#include <string_view>

namespace quilmere::files {

struct WriteOutcome {
    bool ok = false;
    // The error number behind a failure, or the writer's own (file_replacement.h); 0 when ok.
    int system_error = 0;
    QString error;  // why it failed, in the user's words; empty when ok
};

// The window's and the settings' way to replace_file() (file_replacement.h), which does the
// work: the file at `path` replaced by `bytes`, or created, with the reason the user reads when
// that fails.
WriteOutcome write_file_atomically(const QString& path, std::string_view bytes);

}  // namespace quilmere::files
