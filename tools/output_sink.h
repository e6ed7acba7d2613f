#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quilmere::format_tool {

// Collects the output's UTF-8 pieces in a buffer of its own, writing each LF as the line
// terminator, and writes the buffer to a stream whenever it fills up, so that the tool's memory
// does not grow with its output.
class OutputSink {
  public:
    OutputSink(std::FILE* stream, std::string_view line_terminator);
    // Collects the output, with LF, into `collected` instead, for a look at it before it is
    // written.
    explicit OutputSink(std::string& collected);

    void add(std::string_view piece);
    // Writes what is left. False when any write failed; error() is then its errno.
    bool flush();
    int error() const { return error_; }

  private:
    void append(std::string_view bytes);
    void write(std::string_view bytes);

    std::FILE* stream_;
    std::string* collected_ = nullptr;
    std::string_view line_terminator_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace quilmere::format_tool
