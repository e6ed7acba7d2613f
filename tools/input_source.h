#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quilmere::format_tool {

// The tool's input, a file or standard input, read block by block and twice: once to check that
// all of it is valid before anything is written, once to format it. A file is simply read
// again; a pipe cannot be, so its bytes are kept from the first reading: in memory up to a
// megabyte, beyond that all of them in an unnamed temporary file (in TMPDIR, else /tmp), so that
// a large pipe costs no more memory than a file. Where no such file can be written (none can be
// made, the disk fills up), they are kept in memory.
class InputSource {
  public:
    // Opens `path`, or takes standard input when there is none.
    explicit InputSource(const std::optional<std::string>& path);
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // errno of the first failure to open or read; 0 while there is none.
    int error() const { return error_; }

    // The next block of bytes, valid until the next call; empty at the end and after a failure.
    std::string_view read();

    // Starts the second reading from where the first began. False on failure.
    bool rewind();

  private:
    void keep(std::string_view block);
    bool spool(std::string_view bytes);
    void unspool();
    std::string_view replay();

    std::FILE* file_ = nullptr;
    bool owns_file_ = false;
    int error_ = 0;
    std::optional<long long> start_;     // where a seekable input began
    bool keeps_bytes_ = false;           // not seekable: the first reading keeps what it reads
    std::string kept_;                   // what is kept in memory
    int spool_ = -1;                     // the temporary file of the rest, once there is one
    std::size_t spooled_ = 0;            // the bytes kept in it
    bool memory_only_ = false;           // no temporary file could be used
    std::optional<std::size_t> replay_;  // position in what was kept, during the second reading
    std::unique_ptr<char[]> buffer_;
};

}  // namespace quilmere::format_tool
