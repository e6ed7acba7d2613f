/*
 * Gathers output in a fixed one-megabyte buffer and passes it on to a stream or a caller's string.
 * Each piece goes from add() through the line terminator conversion to append(), which calls
 * write() when the buffer has no room. Callers must end with flush(): destruction writes nothing,
 * so bytes still buffered would be lost.
 */
#include "output_sink.h"

#include <cerrno>
#include <cstring>

#include "text/encoding/file_layout.h"

namespace quilmere::format_tool {

namespace {

constexpr std::size_t BUFFER_SIZE = 1024 * 1024;

}  // namespace

// Keeps only a view of the terminator, whose characters must outlive the sink.
OutputSink::OutputSink(std::FILE* stream, std::string_view line_terminator)
    : stream_(stream),
      line_terminator_(line_terminator),
      buffer_(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)) {}

OutputSink::OutputSink(std::string& collected) : OutputSink(nullptr, "\n") {
    collected_ = &collected;
}

void OutputSink::add(std::string_view piece) {
    text::write_with_line_terminator(piece, line_terminator_,
                                     [this](std::string_view bytes) { append(bytes); });
}

void OutputSink::append(std::string_view bytes) {
    if (used_ + bytes.size() > BUFFER_SIZE) {
        // Pending bytes go first, so output keeps its order.
        write({buffer_.get(), used_});
        used_ = 0;
        if (bytes.size() > BUFFER_SIZE) {
            write(bytes);  // one line longer than the buffer
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void OutputSink::write(std::string_view bytes) {
    // After a failure the rest is dropped; the first error is the one to report.
    if (collected_ != nullptr) {
        collected_->append(bytes);
        return;
    }
    if (error_ == 0 && !bytes.empty()) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
}

bool OutputSink::flush() {
    write({buffer_.get(), used_});
    used_ = 0;
    errno = 0;
    // A collecting sink has no stream, and fflush(nullptr) would flush every open output stream.
    if (error_ == 0 && stream_ != nullptr && std::fflush(stream_) != 0) {
        error_ = errno != 0 ? errno : EIO;
    }
    return error_ == 0;
}

}  // namespace quilmere::format_tool
