#include "files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace quilmere::files {

namespace {

namespace fs = std::filesystem;

// Turns `path` into the file it names once its symbolic links are followed, to their end even
// where that end does not exist yet. 0, or the error number that stops the way.
int follow_links(std::string& path) {
    for (int links = 0; links <= 40; ++links) {  // Linux's own limit of links on one path
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(status.st_mode)) {
            return 0;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return error.value();
        }
        // A relative link is read from its own folder; an absolute one replaces the path.
        path = (fs::path(path).parent_path() / target).string();
    }
    return ELOOP;
}

// Creates a hidden file of a name of its own in the folder of `target`, with `mode` as the umask
// leaves it: its descriptor, with its path in `name`, or -1 with errno set.
int create_beside(const std::string& target, mode_t mode, std::string& name) {
    static constexpr std::string_view LETTERS =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::minstd_rand random(std::random_device{}());
    const fs::path path(target);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + name + ".".
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += '.';
    const std::string prefix = (path.parent_path() / hidden).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix;
        for (int letter = 0; letter < 6; ++letter) {
            candidate += LETTERS[random() % LETTERS.size()];
        }
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// Gives the new file at `fd` the owner and group of `old_file` where it was made with others
// (root replacing another user's file, a folder that hands down its group). False where that is
// not allowed: the file would then change hands.
bool keep_owner(int fd, const struct stat& old_file) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    const bool same_owner = made.st_uid == old_file.st_uid;
    const bool same_group = made.st_gid == old_file.st_gid;
    return (same_owner && same_group) ||
           ::fchown(fd, same_owner ? static_cast<uid_t>(-1) : old_file.st_uid,
                    same_group ? static_cast<gid_t>(-1) : old_file.st_gid) == 0;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, IfMissing if_missing) : target_(path) {
    error_ = follow_links(target_);
    if (error_ != 0) {
        return;
    }
    struct stat old_file {};
    const bool exists = ::stat(target_.c_str(), &old_file) == 0;
    if (!exists && (errno != ENOENT || if_missing == IfMissing::fail)) {
        fail();
        return;
    }
    if (exists && !S_ISREG(old_file.st_mode)) {
        // Known from its status alone: a FIFO is never opened, which would wait for a writer.
        error_ = S_ISDIR(old_file.st_mode) ? EISDIR : NOT_A_REGULAR_FILE;
        return;
    }
    // Hidden, in the same folder: a rename within one file system is atomic. Over an old file
    // only its owner may read it until it has the old file's permissions.
    const int fd = create_beside(target_, exists ? 0600 : 0666, temporary_);
    if (fd < 0) {
        // A folder that forbids the temporary file may still hold a target we may write (opening
        // it tells, for the user the process acts as): then, and only then, it is written in
        // place.
        if (errno == EACCES && exists) {
            const int target = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
            in_place_ = target >= 0 ? ::fdopen(target, "wb") : nullptr;  // "w" does not cut it
            if (in_place_ == nullptr) {
                fail();
                if (target >= 0) {
                    ::close(target);
                }
                return;
            }
            stream_ = std::tmpfile();
        }
        if (stream_ == nullptr) {
            fail();
        }
        return;
    }
    if (exists && !keep_owner(fd, old_file)) {
        error_ = OWNER_NOT_KEPT;
        ::close(fd);  // the destructor removes it
        return;
    }
    // After the owner, which clears the set-id bits. A file system that keeps no permissions
    // may refuse them; the file then stays the owner's only, never more open than the old one.
    if (exists) {
        static_cast<void>(::fchmod(fd, old_file.st_mode & 07777));
    }
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        fail();
        ::close(fd);
    }
}

FileReplacement::~FileReplacement() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
    if (in_place_ != nullptr) {
        std::fclose(in_place_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

bool FileReplacement::fail() {
    if (error_ == 0) {
        error_ = errno != 0 ? errno : EIO;
    }
    return false;
}

bool FileReplacement::write(std::string_view bytes) {
    if (stream_ == nullptr || error_ != 0) {
        return fail();
    }
    errno = 0;
    return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size() || fail();
}

bool FileReplacement::write_in_place() {
    errno = 0;
    if (std::fflush(stream_) != 0 || std::fseek(stream_, 0, SEEK_SET) != 0 ||
        ::ftruncate(fileno(in_place_), 0) != 0) {
        return fail();
    }
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, stream_)) > 0) {
        if (std::fwrite(block, 1, got, in_place_) != got) {
            return fail();
        }
    }
    if (std::ferror(stream_) != 0 || std::fflush(in_place_) != 0 ||
        ::fsync(fileno(in_place_)) != 0) {
        return fail();
    }
    return std::fclose(std::exchange(in_place_, nullptr)) == 0 || fail();
}

bool FileReplacement::commit() {
    if (stream_ == nullptr || error_ != 0) {
        return fail();
    }
    if (in_place_ != nullptr) {
        return write_in_place();
    }
    errno = 0;
    // The flush is checked, so that a full disk fails here rather than a cut-off file taking
    // the old one's place; on disk before the rename, so that a crash cannot leave an empty
    // file there either.
    if (std::fflush(stream_) != 0 || ::fsync(fileno(stream_)) != 0) {
        return fail();
    }
    if (std::fclose(std::exchange(stream_, nullptr)) != 0 ||
        std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return fail();
    }
    temporary_.clear();
    return true;
}

std::string error_text(int error) {
    switch (error) {
        case NOT_A_REGULAR_FILE:
            return "not a regular file";
        case OWNER_NOT_KEPT:
            return "cannot keep its owner and group (only they or root may replace it)";
        default:
            return std::strerror(error);
    }
}

int replace_file(const std::string& path, std::string_view bytes) {
    FileReplacement replacement(path);
    if (replacement.write(bytes)) {
        replacement.commit();
    }
    return replacement.error();
}

}  // namespace quilmere::files
