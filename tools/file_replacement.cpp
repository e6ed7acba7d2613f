#include "file_replacement.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quilmere::format_tool {

namespace fs = std::filesystem;

FileReplacement::FileReplacement(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::canonical(fs::path(path), error);
    if (error) {
        error_ = error.value();
        return;
    }
    target_ = target.string();
    // Hidden, in the same folder: a rename within one file system is atomic.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string pattern = (target.parent_path() / name).string();
#ifndef _WIN32
    struct stat old_file {};
    if (stat(target_.c_str(), &old_file) != 0) {
        fail();
        return;
    }
    if (S_ISDIR(old_file.st_mode)) {
        error_ = EISDIR;
        return;
    }
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        const int refused = errno;
        // A folder that forbids the temporary file may still hold a target we may write: then,
        // as the window's save does, the file is written in place, which is not atomic but the
        // only way to write there at all. The new contents wait in an anonymous file until
        // commit(), for the target is still being read while they are written.
        if (refused == EACCES && access(target_.c_str(), W_OK) == 0) {
            in_place_ = true;
            stream_ = std::tmpfile();
            if (stream_ == nullptr) {
                fail();
            }
            return;
        }
        errno = refused;
        fail();
        return;
    }
    temporary_ = pattern;
    if (fchmod(fd, old_file.st_mode & 07777) != 0) {
        fail();
        close(fd);
        return;
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        fail();
        close(fd);
    }
#else
    pattern.resize(pattern.size() - 6);
    for (int attempt = 0; attempt < 100 && stream_ == nullptr; ++attempt) {
        const std::string name = pattern + std::to_string(attempt);
        stream_ = std::fopen(name.c_str(), "wbx");
        if (stream_ != nullptr) {
            temporary_ = name;
        }
    }
    if (stream_ == nullptr) {
        fail();
    }
#endif
}

FileReplacement::~FileReplacement() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
    }
}

bool FileReplacement::fail() {
    if (error_ == 0) {
        error_ = errno != 0 ? errno : EIO;
    }
    return false;
}

#ifndef _WIN32
bool FileReplacement::write_in_place() {
    errno = 0;
    if (std::fflush(stream_) != 0 || std::fseek(stream_, 0, SEEK_SET) != 0) {
        return fail();
    }
    std::FILE* const target = std::fopen(target_.c_str(), "wb");
    if (target == nullptr) {
        return fail();
    }
    char block[1 << 16];
    bool written = true;
    std::size_t got = 0;
    while (written && (got = std::fread(block, 1, sizeof block, stream_)) > 0) {
        written = std::fwrite(block, 1, got, target) == got;
    }
    written =
        written && !std::ferror(stream_) && std::fflush(target) == 0 && fsync(fileno(target)) == 0;
    if (!written) {
        fail();
    }
    if (std::fclose(target) != 0 && written) {
        return fail();
    }
    return written;
}
#endif

bool FileReplacement::commit() {
    if (stream_ == nullptr || error_ != 0) {
        return fail();
    }
#ifndef _WIN32
    if (in_place_) {
        return write_in_place();
    }
#endif
    errno = 0;
    bool written = std::fflush(stream_) == 0;
#ifndef _WIN32
    // On disk before the rename, so that a crash cannot leave an empty file in its place.
    written = written && fsync(fileno(stream_)) == 0;
#endif
    if (!written) {
        return fail();
    }
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) {
        return fail();
    }
#ifdef _WIN32
    std::error_code error;
    fs::permissions(temporary_, fs::status(target_).permissions(), error);
    fs::rename(temporary_, target_, error);
    if (error) {
        error_ = error.value();
        return false;
    }
#else
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return fail();
    }
#endif
    temporary_.clear();
    return true;
}

}  // namespace quilmere::format_tool
