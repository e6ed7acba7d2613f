#include "output_sink.h"

#include <cerrno>
#include <cstring>

#include "text/file_codec.h"

namespace quilmere::format_tool {

namespace {

constexpr std::size_t BUFFER_SIZE = 1024 * 1024;

}  // namespace

OutputSink::OutputSink(std::FILE* stream, std::string_view line_terminator)
    : stream_(stream),
      line_terminator_(line_terminator),
      buffer_(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)),
      capacity_(BUFFER_SIZE) {}

void OutputSink::add(std::u32string_view piece) {
    const std::size_t room = text::max_encoded_size(piece.size(), line_terminator_.size());
    if (used_ + room > capacity_) {
        write_buffer();
        if (room > capacity_) {
            // One line longer than the buffer: a bigger buffer for it.
            buffer_ = std::make_unique_for_overwrite<char[]>(room);
            capacity_ = room;
        }
    }
    char* const end = text::encode_text_to(piece, line_terminator_, buffer_.get() + used_);
    used_ = static_cast<std::size_t>(end - buffer_.get());
}

void OutputSink::add_bytes(std::string_view bytes) {
    if (used_ + bytes.size() > capacity_) {
        write_buffer();
        if (bytes.size() > capacity_) {
            buffer_ = std::make_unique_for_overwrite<char[]>(bytes.size());
            capacity_ = bytes.size();
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void OutputSink::write_buffer() {
    // After a failure the rest is dropped; the first error is the one to report.
    if (error_ == 0 && used_ > 0) {
        errno = 0;
        if (std::fwrite(buffer_.get(), 1, used_, stream_) != used_) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
    used_ = 0;
}

bool OutputSink::flush() {
    write_buffer();
    errno = 0;
    if (error_ == 0 && std::fflush(stream_) != 0) {
        error_ = errno != 0 ? errno : EIO;
    }
    return error_ == 0;
}

}  // namespace quilmere::format_tool
