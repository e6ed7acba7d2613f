#pragma once

// The one way the program replaces a file, for the window's save, the settings and the batch
// tool's --in-place alike. No Qt: the standard library and POSIX only.

#include <cstdio>
#include <string>
#include <string_view>

namespace quilmere::files {

// What a replacement does where no file is there yet: create it (the window's save), or fail
// with ENOENT and create nothing (--in-place, which replaces only files that exist).
enum class IfMissing { create, fail };

// The failures that no error number names, given by error() beside those numbers (negative, as
// error numbers never are).
// A FIFO, a device or a socket: replacing it with a file would break what uses it.
inline constexpr int NOT_A_REGULAR_FILE = -1;
// The new file could not be given the old one's owner and group (a user who may write a file
// that is not theirs): replacing it would take it from its owner.
inline constexpr int OWNER_NOT_KEPT = -2;

// What a failure of error() is, in English, for the batch tool's messages: the system's text for
// an error number.
std::string error_text(int error);

// A file's new contents, written beside it under a temporary name and put in its place in one
// step (a rename), so that the old file stays whole whatever fails before that step. The new
// file gets the old one's owner, group and permissions (a new file those that the umask leaves
// of rw-rw-rw-), or is refused where it cannot have them; a symbolic link, or a chain of them,
// keeps pointing at the replaced file. Only a regular file is replaced.
// The one exception: in a folder that forbids the temporary file, a target that may be written
// is written in place by commit(), which is not atomic (a failure half-way leaves it cut off)
// but is the only way to write there at all.
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path, IfMissing if_missing = IfMissing::create);
    // Removes the temporary file unless commit() has put it in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where to write the new contents; nothing when the replacement could not begin.
    std::FILE* stream() const { return stream_; }
    // Writes `bytes` to stream(); false, with error() set, when they did not all go.
    bool write(std::string_view bytes);
    // The error number of the first failure; 0 while there is none.
    int error() const { return error_; }

    // Makes the written contents durable and puts them in the file's place. False on failure,
    // when the old file is untouched.
    bool commit();

  private:
    bool fail();
    bool write_in_place();

    std::string target_;     // the file to replace, symbolic links followed
    std::string temporary_;  // empty once renamed or removed
    std::FILE* stream_ = nullptr;
    // In a folder that forbids the temporary file: the target, opened for writing but not yet
    // cut, while the new contents wait in an anonymous file (stream_) until commit(), for the
    // target may still be read while they are written.
    std::FILE* in_place_ = nullptr;
    int error_ = 0;
};

// Replaces the file at `path` with `bytes`, or creates it: 0 when done, else the error number
// of the failure, with the old file as it was.
[[nodiscard]] int replace_file(const std::string& path, std::string_view bytes);

}  // namespace quilmere::files
