// Saving where the folder, the file or the disk stands in the way: the reason the user reads,
// and what becomes of the file.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <string>

#include "../support/other_user.h"
#include "files/atomic_write.h"
#include "files/failure_reason.h"

namespace quilmere::files {
namespace {

// A missing or unreadable file comes back as an empty array. The tests here compare with contents
// that are not empty, so a lost file cannot pass for the expected one.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates a file that is already there but keeps its mode, so tests set
// the mode after the first write. A failed ASSERT leaves this helper only, not the test that
// called it.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes
// 0640. stat follows links, so a link reports the mode of its target. A failed stat gives 0, which
// no test expects.
mode_t mode_of(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// chmod sets the mode as given, while the mode of a newly created file is also cut down by the
// process's umask. That makes the starting modes the same on every machine.
void set_mode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class FileFailuresTest : public ::testing::Test {
  protected:
    // QTemporaryDir creates its folder for the owner alone. Left that way, another user could not
    // even reach the files inside, and a save that is expected to succeed for that user would be
    // refused at the folder.
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        // Reachable by the other user of the permission tests.
        set_mode(directory_.path(), 0755);
    }
    QString path(const QString& name = QStringLiteral("out.txt")) const {
        return directory_.filePath(name);
    }
    // QDir sorts by name unless told otherwise, so the expected lists have to be written in that
    // order.
    QStringList entries() const {
        return QDir(directory_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir directory_;
};

TEST_F(FileFailuresTest, SavingKeepsTheTargetsPermissions) {
    // The four modes differ from one another, so a save that gave every new file one fixed mode
    // would fail in at least three of the rounds. Each round starts from the file the round before
    // left behind.
    for (const mode_t mode : {0600, 0640, 0604, 0755}) {
        write(path(), "old");
        set_mode(path(), mode);
        ASSERT_TRUE(write_file_atomically(path(), "new").ok);
        EXPECT_EQ(read(path()), "new");
        EXPECT_EQ(mode_of(path()), mode) << std::oct << mode;
    }
}

TEST_F(FileFailuresTest, SavingOverALinkReplacesTheFileItPointsToAndKeepsTheLink) {
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("real")));
    const QString target = path(QStringLiteral("real/lyrics.txt"));
    write(target, "old");
    set_mode(target, 0640);
    // A relative link, and a link to that link.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/lyrics.txt"), path(QStringLiteral("link.txt"))));
    // This link holds the full path of the first one, so a save through it has two steps to
    // follow: link2.txt to link.txt, then link.txt to real/lyrics.txt. The first link's relative
    // text counts from the folder the link is in, not from the working directory.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("link.txt")), path(QStringLiteral("link2.txt"))));

    ASSERT_TRUE(write_file_atomically(path(QStringLiteral("link.txt")), "new").ok);
    // A save that replaced the link itself would leave a plain file here and the old bytes in the
    // target, so both are checked.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(mode_of(target), 0640u);

    ASSERT_TRUE(write_file_atomically(path(QStringLiteral("link2.txt")), "newer").ok);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link2.txt"))).isSymLink());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(read(target), "newer");
    // The listing is of the folder that holds the real file, and it includes hidden names, so a
    // working file left beside the target would show up.
    EXPECT_EQ(QDir(path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("lyrics.txt")});
}

// A folder that lets nobody create files in it (the other user here), holding a file that
// anyone may write: the file is written in place; a new file or a file the user may not write
// is refused with the Japanese reason, and nothing changes.
TEST_F(FileFailuresTest, AFolderThatForbidsNewFilesStillTakesAWritableTarget) {
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("locked")));
    const QString writable = path(QStringLiteral("locked/open.txt"));
    const QString guarded = path(QStringLiteral("locked/guarded.txt"));
    write(writable, "old");
    write(guarded, "kept");
    set_mode(writable, 0666);
    set_mode(guarded, 0644);
    // The folder is closed last: once it is 0555, its owner could no longer create the two files
    // in it, unless running as root.
    set_mode(path(QStringLiteral("locked")), 0555);

    // The outcomes are declared outside the block so that the saves run while `other` exists and
    // all the checks run after it is gone.
    WriteOutcome in_place;
    WriteOutcome over_guarded;
    WriteOutcome new_file;
    bool applied = false;
    {
        const AsOtherUser other;
        // Asked while `other` exists, since the answer decides whether the three results mean
        // anything. It is kept in a variable so that the skip can wait until the folder is open
        // again.
        applied = AsOtherUser::permissions_apply();
        in_place = write_file_atomically(writable, "new");
        over_guarded = write_file_atomically(guarded, "x");
        new_file = write_file_atomically(path(QStringLiteral("locked/new.txt")), "x");
    }
    // This comes before the skip, which returns from the test. A folder still at 0555 would keep
    // its files from being deleted when the temporary folder is cleared away.
    set_mode(path(QStringLiteral("locked")), 0755);
    if (!applied) {
        GTEST_SKIP() << "running as root, and could not act as another user";
    }
    EXPECT_TRUE(in_place.ok) << in_place.error.toStdString();
    EXPECT_EQ(read(writable), "new");
    // The mode is compared as well as the bytes, because 0666 is what lets the other user write
    // here and the save must not narrow it.
    EXPECT_EQ(mode_of(writable), 0666u);
    for (const WriteOutcome& refused : {over_guarded, new_file}) {
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.system_error, EACCES);
        EXPECT_EQ(refused.error, QStringLiteral("アクセスが拒否されました。"));
    }
    EXPECT_EQ(read(guarded), "kept");
    // The outer parentheses are needed because the list contains a comma, and the preprocessor
    // does not treat braces as grouping when it splits macro arguments.
    EXPECT_EQ(QDir(path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("guarded.txt"), QStringLiteral("open.txt")}));
}

// One error number with the text expected for each action. The two can differ: ENOENT means a
// missing file when reading, but a missing destination folder when writing.
struct ReasonCase {
    const char* name;
    int system_error;
    const char16_t* reading;
    const char16_t* writing;
};

// The mapping itself: each error a user meets has its Japanese reason for either action.
class MappedReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(MappedReason, IsJapaneseAndNeverTheSystemsText) {
    const ReasonCase& c = GetParam();
    // "sys" stands for the system's text. The mapped rows do not have it in their expected
    // strings, so they pass only if it is ignored; the EIO row expects it inside the brackets.
    EXPECT_EQ(failure_reason(FileAction::read, c.system_error, QStringLiteral("sys")),
              QString::fromUtf16(c.reading));
    EXPECT_EQ(failure_reason(FileAction::write, c.system_error, QStringLiteral("sys")),
              QString::fromUtf16(c.writing));
}

// The name of a row becomes part of the test's name, so it has to be unique in the table and made
// of ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MappedReason,
    ::testing::Values(
        ReasonCase{"missing", ENOENT, u"ファイルが見つかりません。",
                   u"保存先のフォルダーがありません。"},
        ReasonCase{"not_a_folder", ENOTDIR, u"ファイルが見つかりません。",
                   u"保存先のフォルダーがありません。"},
        ReasonCase{"denied", EACCES, u"アクセスが拒否されました。", u"アクセスが拒否されました。"},
        ReasonCase{"not_permitted", EPERM, u"アクセスが拒否されました。",
                   u"アクセスが拒否されました。"},
        ReasonCase{"read_only", EROFS, u"読み取り専用の場所なので書き込めません。",
                   u"読み取り専用の場所なので書き込めません。"},
        ReasonCase{"disk_full", ENOSPC, u"ディスクの空き容量が足りません。",
                   u"ディスクの空き容量が足りません。"},
        ReasonCase{"quota", EDQUOT, u"ディスクの空き容量が足りません。",
                   u"ディスクの空き容量が足りません。"},
        ReasonCase{"folder", EISDIR, u"フォルダーは開けません。",
                   u"同じ名前のフォルダーがあります。"},
        ReasonCase{"name_too_long", ENAMETOOLONG, u"ファイル名かパスが長すぎます。",
                   u"ファイル名かパスが長すぎます。"},
        ReasonCase{"too_large", EFBIG, u"ファイルが大きすぎます。", u"ファイルが大きすぎます。"},
        // The rare rest keep the system's text, given or looked up.
        ReasonCase{"rare_given_text", EIO, u"読み込めませんでした（sys）。",
                   u"書き込めませんでした（sys）。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailureReason, TheRareRestFallBackToTheSystemsOwnText) {
    // With no text given, the one for the number is looked up. The expected string asks Qt for it
    // too, because the wording depends on the system and its language.
    EXPECT_EQ(failure_reason(FileAction::read, EIO),
              QStringLiteral("読み込めませんでした（%1）。").arg(qt_error_string(EIO)));
    // The number 0 names no error, so the text passed in is all there is to show.
    EXPECT_EQ(failure_reason(FileAction::write, 0, QStringLiteral("Writing canceled")),
              QStringLiteral("書き込めませんでした（Writing canceled）。"));
}

// Each mapped reason provoked for real through the saving helper.
TEST_F(FileFailuresTest, EachReasonASaveMeetsIsProvoked) {
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("folder.txt")));
    write(path(QStringLiteral("plain")), "x");
    // The targets meet what was set up above: a folder that does not exist, a plain file used as a
    // folder, and a folder where the file should go. The last name has 300 characters, over the
    // 255 bytes that common Linux file systems allow for one name.
    const struct {
        QString target;
        int system_error;
    } cases[] = {
        {path(QStringLiteral("absent/out.txt")), ENOENT},
        {path(QStringLiteral("plain/out.txt")), ENOTDIR},
        {path(QStringLiteral("folder.txt")), EISDIR},
        {path(QString(300, QLatin1Char('n'))), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        const WriteOutcome outcome = write_file_atomically(c.target, "x");
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.system_error, c.system_error) << c.target.toStdString();
        // No system text is passed here, which works because all four numbers have a reason of
        // their own.
        EXPECT_EQ(outcome.error, failure_reason(FileAction::write, c.system_error));
    }
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("folder.txt"), QStringLiteral("plain")}));
}

TEST_F(FileFailuresTest, AFileTooLargeForTheProcessIsReportedAndTheOldFileKept) {
    write(path(), "old");
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default SIGXFSZ ends the process. With the signal ignored, the write that goes over the
    // limit fails with EFBIG instead, and the save can report it.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit goes down, because a process without privileges may raise that again up
    // to the hard limit. The 20000 bytes saved below are well over 4096, while the old file was
    // written before the limit applied.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteOutcome outcome = write_file_atomically(path(), std::string(20000, 'x'));
    // The limit goes back before the checks, so that output the test runner sends to a file is not
    // cut off by it.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, EFBIG);
    EXPECT_EQ(outcome.error, QStringLiteral("ファイルが大きすぎます。"));
    EXPECT_EQ(read(path()), "old");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("out.txt")});
}

TEST_F(FileFailuresTest, PermissionDeniedIsReported) {
    write(path(), "old");
    set_mode(path(), 0644);
    WriteOutcome outcome;
    bool applied = false;
    {
        // The folder is 0755 and the file 0644, so another user can neither create a file beside
        // the target nor write to the target itself. That leaves no way to save, in place or by
        // replacement.
        const AsOtherUser other;
        applied = AsOtherUser::permissions_apply();
        outcome = write_file_atomically(path(), "new");
    }
    if (!applied) {
        GTEST_SKIP() << "running as root, and could not act as another user";
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, EACCES);
    EXPECT_EQ(outcome.error, QStringLiteral("アクセスが拒否されました。"));
    EXPECT_EQ(read(path()), "old");
}

// A full disk and a read-only file system, on small file systems of this test's own: the
// process takes a mount namespace of its own, so nothing outside it sees them.
class OwnFileSystemTest : public FileFailuresTest {
  protected:
    // Mounts a tmpfs of `size` over the folder; read-only after `prepare` has filled it.
    bool mount_tmpfs(const char* size, bool read_only, const std::function<void()>& prepare) {
        // Static, so the process leaves its first mount namespace once and later tests reuse the
        // result. Making the whole tree private matters because a new namespace may still share
        // mount events with the old one. If unshare fails, the second call is not made and the
        // mounts outside stay as they are.
        static const bool isolated =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        mount_point_ = QFile::encodeName(directory_.path());
        if (!isolated || ::mount("tmpfs", mount_point_.constData(), "tmpfs", 0, size) != 0) {
            // An empty mount_point_ tells TearDown that there is nothing to unmount.
            mount_point_.clear();
            return false;
        }
        // The files have to be written after the mount, which hides whatever the folder held
        // before, and ahead of the remount, after which nothing can be written. If the remount
        // fails, mount_point_ stays set and TearDown still unmounts.
        prepare();
        return !read_only || ::mount(nullptr, mount_point_.constData(), nullptr,
                                     MS_REMOUNT | MS_RDONLY, size) == 0;
    }
    // Runs after a skipped test too, and before the base class's directory_ is destroyed. The
    // order matters, as a folder cannot be removed while a file system is mounted on it.
    void TearDown() override {
        if (!mount_point_.isEmpty()) {
            ::umount(mount_point_.constData());
        }
    }
    QByteArray mount_point_;
};

TEST_F(OwnFileSystemTest, AFullDiskIsReportedAndTheOldFileKept) {
    if (!mount_tmpfs("size=64k", false, [&] { write(path(), "old"); })) {
        GTEST_SKIP() << "no permission to mount a small file system here";
    }
    // 256 KiB is four times what the file system holds, so the space runs out during the write,
    // whatever the old file takes up.
    const WriteOutcome outcome = write_file_atomically(path(), std::string(256 * 1024, 'x'));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.system_error, ENOSPC);
    EXPECT_EQ(outcome.error, QStringLiteral("ディスクの空き容量が足りません。"));
    EXPECT_EQ(read(path()), "old");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("out.txt")});
}

TEST_F(OwnFileSystemTest, AReadOnlyFileSystemIsReportedForANewAndAnExistingFile) {
    if (!mount_tmpfs("size=64k", true, [&] { write(path(), "old"); })) {
        GTEST_SKIP() << "no permission to mount a small file system here";
    }
    // The existing file could be refused when it is opened or replaced, the new one only when it
    // is created. Both have to end in the same error number and text.
    for (const QString& target : {path(), path(QStringLiteral("new.txt"))}) {
        const WriteOutcome outcome = write_file_atomically(target, "new");
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.system_error, EROFS) << target.toStdString();
        EXPECT_EQ(outcome.error, QStringLiteral("読み取り専用の場所なので書き込めません。"));
    }
    EXPECT_EQ(read(path()), "old");
}

}  // namespace
}  // namespace quilmere::files
