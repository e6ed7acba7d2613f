#pragma once

#include <cstdio>
#include <string>

namespace quilmere::format_tool {

// A file's new contents, written beside it under a temporary name and put in its place in one
// step (a rename), so that the old file stays whole whatever fails before that step. The new
// file gets the old one's permissions; a symbolic link keeps pointing at the replaced file.
// The one exception, as for the window's save: in a folder that forbids the temporary file, a
// target that may be written is written in place by commit().
class FileReplacement {
  public:
    // Creates the temporary file next to `path`, which must exist.
    explicit FileReplacement(const std::string& path);
    // Removes the temporary file unless commit() has put it in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where to write the new contents; nothing when the temporary file could not be made.
    std::FILE* stream() const { return stream_; }
    // errno of the first failure; 0 while there is none.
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
    int error_ = 0;
    bool in_place_ = false;  // the stream is an anonymous file, copied over the target
};

}  // namespace quilmere::format_tool
