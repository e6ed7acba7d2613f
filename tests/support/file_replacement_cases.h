#pragma once

// The rules every way the program replaces a file keeps, the window's save as much as the batch
// tool's --in-place: one table of cases that each implementation's tests run through its own
// Replace. The file exists before; the cases need no Qt.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "other_user.h"

namespace quilmere::testing {

namespace fs = std::filesystem;

struct ReplaceOutcome {
    bool ok = false;
    int system_error = 0;  // errno behind a failure
};

// Replaces the file at `path` with `bytes` the way one implementation does.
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

struct ReplacementCase {
    const char* name;
    void (*run)(const fs::path& folder, const Replace& replace);
};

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

// A target that cannot be replaced: the failure is reported, and nothing is left behind.
inline void leaves_nothing_behind_on_failure(const fs::path& folder, const Replace& replace) {
    fs::create_directory(folder / "out.txt");
    const ReplaceOutcome over_folder = replace(folder / "out.txt", "x");
    EXPECT_FALSE(over_folder.ok);
    EXPECT_NE(over_folder.system_error, 0);
    EXPECT_TRUE(fs::is_directory(folder / "out.txt"));
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(names_in(folder / "out.txt").empty());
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
    bool applied = false;
    {
        const AsOtherUser other;
        applied = AsOtherUser::permissions_apply();
        in_place = replace(locked / "open.txt", "new");
        guarded = replace(locked / "guarded.txt", "x");
    }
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

inline const std::vector<ReplacementCase>& replacement_cases() {
    static const std::vector<ReplacementCase> cases = {
        {"replaces_the_bytes_exactly", replaces_the_bytes_exactly},
        {"keeps_the_permissions", keeps_the_permissions},
        {"follows_links", follows_links},
        {"leaves_nothing_behind_on_failure", leaves_nothing_behind_on_failure},
        {"a_folder_that_forbids_a_temporary_file", a_folder_that_forbids_a_temporary_file},
    };
    return cases;
}

inline std::string case_name(const ::testing::TestParamInfo<ReplacementCase>& info) {
    return info.param.name;
}

}  // namespace quilmere::testing
