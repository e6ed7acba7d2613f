#include "input_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quilmere::format_tool {

namespace {

// Small enough to stay in the processor's cache while it is checked and formatted.
constexpr std::size_t BLOCK_SIZE = 64 * 1024;
// A pipe's bytes kept in memory before they go to a temporary file: a lyric file fits, and
// needs no file.
constexpr std::size_t KEPT_IN_MEMORY = 1024 * 1024;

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

#ifndef _WIN32
// A file in the temporary folder that no name leads to, readable by this process alone and gone
// once closed; -1 when none can be made.
int make_spool() {
    const char* folder = std::getenv("TMPDIR");
    const std::string dir = folder != nullptr && *folder != '\0' ? folder : "/tmp";
#ifdef O_TMPFILE
    const int unnamed = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        return unnamed;
    }
#endif
    std::string name = dir + "/quilmere-format.XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::unlink(name.c_str());
    }
    return fd;
}

// Reads `size` bytes at `offset` of the file `fd` into `into`: how many came, fewer only at its
// end, or -1 with errno set.
long long read_at(int fd, char* into, std::size_t size, std::size_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}
#endif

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
    unspool();
}

std::string_view InputSource::read() {
    if (error_ != 0) {
        return {};
    }
    if (replay_) {
        return replay();
    }
    errno = 0;
    const std::size_t got = std::fread(buffer_.get(), 1, BLOCK_SIZE, file_);
    if (got < BLOCK_SIZE && std::ferror(file_)) {
        error_ = last_error();
        return {};
    }
    const std::string_view block(buffer_.get(), got);
    if (keeps_bytes_) {
        keep(block);
    }
    return block;
}

// The next block of what the first reading kept.
std::string_view InputSource::replay() {
#ifndef _WIN32
    if (spool_ >= 0) {
        errno = 0;
        const long long got =
            read_at(spool_, buffer_.get(), std::min(BLOCK_SIZE, spooled_ - *replay_), *replay_);
        if (got < 0) {
            error_ = last_error();
            return {};
        }
        *replay_ += static_cast<std::size_t>(got);
        return {buffer_.get(), static_cast<std::size_t>(got)};
    }
#endif
    const std::size_t size = std::min(BLOCK_SIZE, kept_.size() - *replay_);
    const std::string_view block(kept_.data() + *replay_, size);
    *replay_ += size;
    return block;
}

void InputSource::keep(std::string_view block) {
#ifndef _WIN32
    if (spool_ < 0 && !memory_only_ && kept_.size() + block.size() > KEPT_IN_MEMORY) {
        spool_ = make_spool();
        memory_only_ = spool_ < 0;
        if (spool_ >= 0 && spool(kept_)) {
            std::string().swap(kept_);
        }
    }
    if (spool_ >= 0 && spool(block)) {
        return;
    }
#endif
    kept_ += block;
}

// Adds `bytes` to the temporary file. False where it cannot take them all (a full disk): the
// bytes it holds then come back into memory, before those kept there, and it is given up.
bool InputSource::spool(std::string_view bytes) {
#ifndef _WIN32
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(spool_, bytes.data() + done, bytes.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        std::string held(spooled_, '\0');
        errno = 0;
        if (read_at(spool_, held.data(), held.size(), 0) != static_cast<long long>(held.size())) {
            error_ = last_error();
        }
        kept_.insert(0, held);
        unspool();
        memory_only_ = true;
        return false;
    }
    spooled_ += bytes.size();
    return true;
#else
    (void)bytes;
    return false;
#endif
}

void InputSource::unspool() {
#ifndef _WIN32
    if (spool_ >= 0) {
        ::close(spool_);
        spool_ = -1;
    }
#endif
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
