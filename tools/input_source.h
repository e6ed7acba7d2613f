#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quilmere::format_tool {

// The tool's input, a file or standard input, read block by block and twice: once to check that
// all of it is valid before anything is written, once to format it. A file is simply read
// again; a pipe cannot be, so its bytes are kept from the first reading.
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
    std::FILE* file_ = nullptr;
    bool owns_file_ = false;
    int error_ = 0;
    std::optional<long long> start_;  // where a seekable input began
    bool keeps_bytes_ = false;        // not seekable: the first reading keeps what it reads
    std::string kept_;
    std::optional<std::size_t> replay_;  // position in kept_ during the second reading
    std::unique_ptr<char[]> buffer_;
};

}  // namespace quilmere::format_tool
