#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace quilmere::format_tool {

// Encodes pieces of output text into a buffer of its own and writes it to a stream whenever it
// fills up, so that the tool's memory does not grow with its output.
class OutputSink {
  public:
    OutputSink(std::FILE* stream, std::string_view line_terminator);

    // Encodes a piece of text.
    void add(std::u32string_view piece);
    // Takes bytes that are already the output's, such as a line copied from the input.
    void add_bytes(std::string_view bytes);
    // Writes what is left. False when any write failed; error() is then its errno.
    bool flush();
    int error() const { return error_; }

  private:
    void write_buffer();

    std::FILE* stream_;
    std::string_view line_terminator_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace quilmere::format_tool
