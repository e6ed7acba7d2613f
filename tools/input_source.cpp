/*
 * Reads a file or standard input block by block and can go back to where reading began. A regular
 * file is sought back to its starting position; other input is kept in memory as it is read and
 * replayed from there. The first error sticks: after it, reads return an empty block, just as at
 * the end of the input.
 */
#include "input_source.h"

#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quilmere::format_tool {

namespace {

// Small enough to stay in the processor's cache while it is checked and formatted.
constexpr std::size_t BLOCK_SIZE = 64 * 1024;

// Never 0, which would mean no error: stdio may fail without setting errno. Callers clear errno
// first so that an old value is not reported.
int last_error() {
    return errno != 0 ? errno : EIO;
}

// Where a regular file (or standard input redirected from one) stands now; nothing for pipes
// and terminals, which cannot be read twice.
std::optional<long long> seekable_position(std::FILE* file) {
#ifndef _WIN32
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Standard input may already be partly read, so its start need not be 0.
    const off_t position = ftello(file);
    if (position < 0) {
        return std::nullopt;
    }
    return static_cast<long long>(position);
#else
    (void)file;
    return std::nullopt;
#endif
}

}  // namespace

InputSource::InputSource(const std::optional<std::string>& path)
    : buffer_(std::make_unique_for_overwrite<char[]>(BLOCK_SIZE)) {
    if (path) {
        errno = 0;
        file_ = std::fopen(path->c_str(), "rb");
        if (file_ == nullptr) {
            error_ = last_error();
            return;
        }
        owns_file_ = true;
    } else {
        file_ = stdin;
    }
    start_ = seekable_position(file_);
    keeps_bytes_ = !start_;
}

InputSource::~InputSource() {
    if (owns_file_) {
        std::fclose(file_);
    }
}

std::string_view InputSource::read() {
    if (error_ != 0) {
        return {};
    }
    if (replay_) {
        // 150000 kept bytes come back as blocks of 65536, 65536 and 18928, then an empty one.
        const std::size_t size = std::min(BLOCK_SIZE, kept_.size() - *replay_);
        const std::string_view block(kept_.data() + *replay_, size);
        *replay_ += size;
        return block;
    }
    errno = 0;
    const std::size_t got = std::fread(buffer_.get(), 1, BLOCK_SIZE, file_);
    // A short block alone is no failure, as the end of the input gives one too.
    if (got < BLOCK_SIZE && std::ferror(file_)) {
        error_ = last_error();
        return {};
    }
    const std::string_view block(buffer_.get(), got);
    if (keeps_bytes_) {
        kept_ += block;
    }
    return block;
}

bool InputSource::rewind() {
    if (error_ != 0) {
        return false;
    }
    if (keeps_bytes_) {
        replay_ = 0;
        return true;
    }
#ifndef _WIN32
    errno = 0;
    // A successful seek also clears the end-of-file flag, so reading can resume.
    if (fseeko(file_, static_cast<off_t>(*start_), SEEK_SET) != 0) {
        error_ = last_error();
        return false;
    }
#endif
    return true;
}

}  // namespace quilmere::format_tool
