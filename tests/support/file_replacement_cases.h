#pragma once

// The rules of replacing a file that the one writer (src/files/file_replacement.h) keeps, and
// with it each caller's way to it, the window's save as much as the batch tool's --in-place: the
// writer's tests and each caller's run these cases through their own Replace. One table: the
// cases where a file, or something in the way, is there before, which every way treats alike,
// then those where no file is there yet, for what the way does there (creates one, or refuses).
// The cases need no Qt.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_replacement.h"
#include "other_user.h"

namespace quilmere::testing {

namespace fs = std::filesystem;

struct ReplaceOutcome {
    bool ok = false;
    int system_error = 0;  // errno behind a failure
};

// Replaces the file at `path` with `bytes` the way one caller of the writer does.
using Replace = std::function<ReplaceOutcome(const fs::path& path, std::string_view bytes)>;

inline std::string read_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

inline struct stat status_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

inline mode_t mode_of(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

inline void set_mode(const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Every name in a folder, hidden ones included, sorted.
inline std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own for each case, that the other user of the permission cases may enter.
class ReplacementFolder {
  public:
    ReplacementFolder() {
        std::string pattern = (fs::temp_directory_path() / "quilmere-replace.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            ::chmod(path_.c_str(), 0755);
        }
    }
    ~ReplacementFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    ReplacementFolder(const ReplacementFolder&) = delete;
    ReplacementFolder& operator=(const ReplacementFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A small file system of the case's own over `folder` (a tmpfs of 64 KiB), in a mount namespace
// of the process's own so that nothing outside sees it; gone with this, and all on it.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const fs::path& folder) : folder_(folder) {
        static const bool isolated =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        mounted_ = isolated && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, SIZE) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount(folder_.c_str());
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    // Nothing more may be written on it.
    bool make_read_only() const {
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, SIZE) == 0;
    }

  private:
    static constexpr const char* SIZE = "size=64k";
    fs::path folder_;
    bool mounted_ = false;
};

// Runs `act` as the other user of the permission cases; false when permission bits stop not
// even that one (running as root, and could not act as another user).
inline bool as_other_user(const std::function<void()>& act) {
    const AsOtherUser other;
    act();
    return AsOtherUser::permissions_apply();
}

struct ReplacementCase {
    const char* name;
    void (*run)(const fs::path& folder, const Replace& replace);
};

// --- A file, or something in the way, is there before: every way treats these alike.

inline void replaces_the_bytes_exactly(const fs::path& folder, const Replace& replace) {
    const fs::path target = folder / "out.txt";
    for (const std::string_view bytes :
         {std::string_view("[00:01:00]a\n"), std::string_view(""),
          // Line ends, a byte-order mark and NUL bytes pass untouched.
          std::string_view("\xEF\xBB\xBF\r\n\0\r", 6)}) {
        write_bytes(target, "an older, longer text");
        const ReplaceOutcome outcome = replace(target, bytes);
        EXPECT_TRUE(outcome.ok) << outcome.system_error;
        EXPECT_EQ(read_bytes(target), bytes);
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"out.txt"});
    }
}

inline void keeps_the_permissions(const fs::path& folder, const Replace& replace) {
    const fs::path target = folder / "out.txt";
    for (const mode_t mode : {0600, 0640, 0604, 0755}) {
        write_bytes(target, "old");
        set_mode(target, mode);
        ASSERT_TRUE(replace(target, "new").ok);
        EXPECT_EQ(read_bytes(target), "new");
        EXPECT_EQ(mode_of(target), mode) << std::oct << mode;
    }
}

// A relative link and a link to that link: the file at the end is replaced, the links stay.
inline void follows_links(const fs::path& folder, const Replace& replace) {
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "lyrics.txt";
    write_bytes(target, "old");
    set_mode(target, 0640);
    fs::create_symlink("real/lyrics.txt", folder / "link.txt");
    fs::create_symlink(folder / "link.txt", folder / "link2.txt");

    ASSERT_TRUE(replace(folder / "link.txt", "new").ok);
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_EQ(mode_of(target), 0640u);

    ASSERT_TRUE(replace(folder / "link2.txt", "newer").ok);
    EXPECT_TRUE(fs::is_symlink(folder / "link2.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(read_bytes(target), "newer");
    EXPECT_EQ(names_in(folder / "real"), std::vector<std::string>{"lyrics.txt"});
}

// A path that cannot be written: the error number says why, and nothing changes or is left
// behind.
inline void reports_why_a_path_cannot_be_written(const fs::path& folder, const Replace& replace) {
    fs::create_directory(folder / "folder.txt");
    write_bytes(folder / "plain", "x");
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    const struct {
        fs::path target;
        int system_error;
    } cases[] = {
        {folder / "absent" / "out.txt", ENOENT},
        {folder / "plain" / "out.txt", ENOTDIR},  // a part of the path is a file
        {folder / "folder.txt", EISDIR},
        {folder / std::string(300, 'n'), ENAMETOOLONG},
        {folder / "loop1", ELOOP},  // links that point at each other
    };
    for (const auto& c : cases) {
        const ReplaceOutcome outcome = replace(c.target, "new");
        EXPECT_FALSE(outcome.ok) << c.target;
        EXPECT_EQ(outcome.system_error, c.system_error) << c.target;
    }
    EXPECT_EQ(names_in(folder),
              (std::vector<std::string>{"folder.txt", "loop1", "loop2", "plain"}));
    EXPECT_TRUE(names_in(folder / "folder.txt").empty());
    EXPECT_EQ(read_bytes(folder / "plain"), "x");
    EXPECT_TRUE(fs::is_symlink(folder / "loop1"));
}

// A folder that lets nobody create files in it (the other user here): a target anyone may
// write is written in place, with its permissions; one the user may not write is refused
// (EACCES) and kept; no other file appears.
inline void a_folder_that_forbids_a_temporary_file(const fs::path& folder, const Replace& replace) {
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    write_bytes(locked / "open.txt", "old");
    write_bytes(locked / "guarded.txt", "kept");
    set_mode(locked / "open.txt", 0666);
    set_mode(locked / "guarded.txt", 0644);
    set_mode(locked, 0555);
    ReplaceOutcome in_place;
    ReplaceOutcome guarded;
    const bool applied = as_other_user([&] {
        in_place = replace(locked / "open.txt", "new");
        guarded = replace(locked / "guarded.txt", "x");
    });
    set_mode(locked, 0755);
    if (!applied) {
        GTEST_SKIP() << "running as root, and could not act as another user";
    }
    EXPECT_TRUE(in_place.ok) << in_place.system_error;
    EXPECT_EQ(read_bytes(locked / "open.txt"), "new");
    EXPECT_EQ(mode_of(locked / "open.txt"), 0666u);
    EXPECT_FALSE(guarded.ok);
    EXPECT_EQ(guarded.system_error, EACCES);
    EXPECT_EQ(read_bytes(locked / "guarded.txt"), "kept");
    EXPECT_EQ(names_in(locked), (std::vector<std::string>{"guarded.txt", "open.txt"}));
}

// What is not a regular file is never replaced, nor opened (a FIFO would keep a reader
// waiting), itself or through a link: NOT_A_REGULAR_FILE, and it stays what it was. `make`
// makes one at its path; false when the system does not let it.
inline void refuses_what_is_not_a_regular_file(const fs::path& folder, const Replace& replace,
                                               bool (*make)(const fs::path&)) {
    const fs::path special = folder / "special";
    if (!make(special)) {
        GTEST_SKIP() << "cannot make such a file here";
    }
    fs::create_symlink("special", folder / "link.txt");
    const struct stat before = status_of(special);
    for (const char* name : {"special", "link.txt"}) {
        const ReplaceOutcome outcome = replace(folder / name, "new");
        EXPECT_FALSE(outcome.ok) << name;
        EXPECT_EQ(outcome.system_error, files::NOT_A_REGULAR_FILE) << name;
    }
    const struct stat after = status_of(special);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"link.txt", "special"}));
}

inline void refuses_a_fifo(const fs::path& folder, const Replace& replace) {
    refuses_what_is_not_a_regular_file(
        folder, replace, [](const fs::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; });
}

// /dev/null's twin: only root may make it, and a container may forbid even that.
inline void refuses_a_character_device(const fs::path& folder, const Replace& replace) {
    refuses_what_is_not_a_regular_file(folder, replace, [](const fs::path& path) {
        return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    });
}

// Root replaces a file of another user's: it comes back with its owner, group and mode.
inline void keeps_the_owner_and_group(const fs::path& folder, const Replace& replace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const fs::path target = folder / "out.txt";
    write_bytes(target, "old");
    ASSERT_EQ(::chown(target.c_str(), AsOtherUser::NOBODY, AsOtherUser::NOBODY), 0);
    set_mode(target, 0640);
    const ReplaceOutcome outcome = replace(target, "new");
    EXPECT_TRUE(outcome.ok) << outcome.system_error;
    EXPECT_EQ(read_bytes(target), "new");
    const struct stat after = status_of(target);
    EXPECT_EQ(after.st_uid, AsOtherUser::NOBODY);
    EXPECT_EQ(after.st_gid, AsOtherUser::NOBODY);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"out.txt"});
}

// A user who may write a file but not give a file its owner (the other user, on root's file
// that anyone may write, in a folder that anyone may write): a new file would change the owner,
// so the file is refused with OWNER_NOT_KEPT and stays as it was.
inline void refuses_where_the_owner_cannot_be_kept(const fs::path& folder, const Replace& replace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may make a file that another user may write";
    }
    const fs::path open = folder / "open";
    fs::create_directory(open);
    set_mode(open, 0777);
    write_bytes(open / "root.txt", "kept");
    set_mode(open / "root.txt", 0666);
    ReplaceOutcome outcome;
    const bool applied = as_other_user([&] { outcome = replace(open / "root.txt", "new"); });
    if (!applied) {
        GTEST_SKIP() << "could not act as another user";
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, files::OWNER_NOT_KEPT);
    EXPECT_EQ(read_bytes(open / "root.txt"), "kept");
    EXPECT_EQ(status_of(open / "root.txt").st_uid, 0u);
    EXPECT_EQ(names_in(open), std::vector<std::string>{"root.txt"});
}

// More than the process may write into one file (RLIMIT_FSIZE): EFBIG, and the old file whole.
inline void a_file_too_large_for_the_process(const fs::path& folder, const Replace& replace) {
    const fs::path target = folder / "out.txt";
    write_bytes(target, "old");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const ReplaceOutcome outcome = replace(target, std::string(20000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, EFBIG);
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"out.txt"});
}

// The disk fills up half-way, or is full before: ENOSPC, and the old file whole. A few bytes
// fail only when the last of them are flushed, so the flush must be checked.
inline void a_full_disk(const fs::path& folder, const Replace& replace) {
    const SmallFileSystem disk(folder);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no permission to mount a small file system here";
    }
    const fs::path target = folder / "out.txt";
    write_bytes(target, "old");
    const ReplaceOutcome half_way = replace(target, std::string(256 * 1024, 'x'));
    EXPECT_FALSE(half_way.ok);
    EXPECT_EQ(half_way.system_error, ENOSPC);
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"out.txt"});

    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    const ReplaceOutcome full = replace(target, "new");
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.system_error, ENOSPC);
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"filler", "out.txt"}));
}

// Nothing may be written on the file system: EROFS, and nothing changes. `old_bytes` are those
// of the file there before, if there is one.
inline void on_a_read_only_file_system(const fs::path& folder, const Replace& replace,
                                       const char* old_bytes) {
    const SmallFileSystem disk(folder);
    const fs::path target = folder / "out.txt";
    if (disk.mounted() && old_bytes != nullptr) {
        write_bytes(target, old_bytes);
    }
    if (!disk.mounted() || !disk.make_read_only()) {
        GTEST_SKIP() << "no permission to mount a small file system here";
    }
    const ReplaceOutcome outcome = replace(target, "new");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, EROFS);
    if (old_bytes != nullptr) {
        EXPECT_EQ(read_bytes(target), old_bytes);
    } else {
        EXPECT_TRUE(names_in(folder).empty());
    }
}

inline void a_read_only_file_system(const fs::path& folder, const Replace& replace) {
    on_a_read_only_file_system(folder, replace, "old");
}

// --- No file is there yet: for the ways that create one.

// The bytes exactly, with the permissions that the umask leaves of rw-rw-rw-.
inline void creates_a_missing_file(const fs::path& folder, const Replace& replace) {
    const fs::path target = folder / "new.txt";
    for (const mode_t mask : {022, 077, 002}) {
        fs::remove(target);
        const mode_t previous = ::umask(mask);
        const ReplaceOutcome outcome = replace(target, "[00:01:00]a\n");
        ::umask(previous);
        EXPECT_TRUE(outcome.ok) << outcome.system_error;
        EXPECT_EQ(read_bytes(target), "[00:01:00]a\n");
        EXPECT_EQ(mode_of(target), 0666 & ~mask) << std::oct << mask;
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"new.txt"});
    }
    fs::remove(target);
    ASSERT_TRUE(replace(target, "").ok);
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(read_bytes(target), "");
}

// A link to a file that is not there yet: the file is made where the link points.
inline void creates_the_file_a_link_points_to(const fs::path& folder, const Replace& replace) {
    fs::create_directory(folder / "real");
    fs::create_symlink("real/lyrics.txt", folder / "link.txt");
    const ReplaceOutcome outcome = replace(folder / "link.txt", "new");
    EXPECT_TRUE(outcome.ok) << outcome.system_error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(read_bytes(folder / "real" / "lyrics.txt"), "new");
}

// A folder that lets nobody create files in it (the other user here): EACCES, nothing made.
inline void a_new_file_in_a_folder_that_forbids_it(const fs::path& folder, const Replace& replace) {
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    set_mode(locked, 0555);
    ReplaceOutcome outcome;
    const bool applied = as_other_user([&] { outcome = replace(locked / "new.txt", "x"); });
    set_mode(locked, 0755);
    if (!applied) {
        GTEST_SKIP() << "running as root, and could not act as another user";
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, EACCES);
    EXPECT_TRUE(names_in(locked).empty());
}

inline void a_new_file_on_a_read_only_file_system(const fs::path& folder, const Replace& replace) {
    on_a_read_only_file_system(folder, replace, nullptr);
}

// --- No file is there yet: for the ways that replace only a file that exists (--in-place).

// A missing file, or a link to one: ENOENT, and nothing made.
inline void refuses_a_missing_file(const fs::path& folder, const Replace& replace) {
    fs::create_symlink("absent.txt", folder / "link.txt");
    for (const char* name : {"missing.txt", "link.txt"}) {
        const ReplaceOutcome outcome = replace(folder / name, "new");
        EXPECT_FALSE(outcome.ok) << name;
        EXPECT_EQ(outcome.system_error, ENOENT) << name;
    }
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"link.txt"});
}

// What a way of replacing does where no file is there yet.
enum class MissingFile { created, refused };

// The cases that a way of replacing runs: those where something is there before, and those
// where nothing is there yet for what it does there.
inline std::vector<ReplacementCase> replacement_cases(MissingFile missing) {
    std::vector<ReplacementCase> cases = {
        {"replaces_the_bytes_exactly", replaces_the_bytes_exactly},
        {"keeps_the_permissions", keeps_the_permissions},
        {"follows_links", follows_links},
        {"reports_why_a_path_cannot_be_written", reports_why_a_path_cannot_be_written},
        {"a_folder_that_forbids_a_temporary_file", a_folder_that_forbids_a_temporary_file},
        {"refuses_a_fifo", refuses_a_fifo},
        {"refuses_a_character_device", refuses_a_character_device},
        {"keeps_the_owner_and_group", keeps_the_owner_and_group},
        {"refuses_where_the_owner_cannot_be_kept", refuses_where_the_owner_cannot_be_kept},
        {"a_file_too_large_for_the_process", a_file_too_large_for_the_process},
        {"a_full_disk", a_full_disk},
        {"a_read_only_file_system", a_read_only_file_system},
    };
    if (missing == MissingFile::created) {
        cases.insert(
            cases.end(),
            {
                {"creates_a_missing_file", creates_a_missing_file},
                {"creates_the_file_a_link_points_to", creates_the_file_a_link_points_to},
                {"a_new_file_in_a_folder_that_forbids_it", a_new_file_in_a_folder_that_forbids_it},
                {"a_new_file_on_a_read_only_file_system", a_new_file_on_a_read_only_file_system},
            });
    } else {
        cases.push_back({"refuses_a_missing_file", refuses_a_missing_file});
    }
    return cases;
}

inline std::string case_name(const ::testing::TestParamInfo<ReplacementCase>& info) {
    return info.param.name;
}

}  // namespace quilmere::testing
