#pragma once

#include <QString>

namespace quilmere::files {

enum class FileAction { read, write };

// Why reading or writing a file failed, in the user's words: Japanese for the errors a user
// meets (a missing folder or file, no permission, a read-only place, a full disk, a folder in
// the way, a name too long, a file too large, and the writer's own: not a regular file, an owner
// that cannot be kept), the system's own text for the rare rest.
// `system_text` is that text when the caller has it; otherwise it comes from the error number.
QString failure_reason(FileAction action, int system_error, const QString& system_text = {});

}  // namespace quilmere::files
