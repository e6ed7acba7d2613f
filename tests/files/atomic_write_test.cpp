/*
 * Runs write_file_atomically on real files in a temporary folder that is new for each test, and
 * compares the returned outcome, the bytes at the target and the names in the folder. One table
 * covers writes that succeed; two single tests cover a missing folder and a folder in the target's
 * place. A second table comes from a support header and reaches the same function through a small
 * adapter with that table's own types.
 */
#include "files/atomic_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <string_view>

#include "../support/file_replacement_cases.h"

namespace quilmere::files {
namespace {

class AtomicWriteTest : public ::testing::Test {
  protected:
    QString path(const char* name = "out.txt") const { return directory_.filePath(name); }
    // A file that cannot be opened reads as empty, just like an empty one. For the cases that
    // write no bytes it is the check of entries() that shows the file exists.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The ASSERT macros return from the function they stand in, so this must return void, and a
    // failure here ends the helper but not the calling test.
    static void write(const QString& path, QByteArrayView bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), bytes.size()), bytes.size());
    }
    QStringList entries() const {
        return QDir(directory_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir directory_;
};

struct WriteCase {
    const char* name;
    std::string_view old_bytes;  // null: no file before
    std::string_view bytes;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from AtomicWriteTest.
class WritesTheBytesExactly : public AtomicWriteTest,
                              public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WritesTheBytesExactly, AndNothingElseIsLeftBeside) {
    const WriteCase& c = GetParam();
    // The test is on the pointer, not on the length: a string_view made from {} has a null pointer
    // and means no file, while one made from "" would mean an empty file.
    if (c.old_bytes.data() != nullptr) {
        write(path(),
              QByteArrayView(c.old_bytes.data(), static_cast<qsizetype>(c.old_bytes.size())));
    }
    const WriteOutcome outcome = write_file_atomically(path(), c.bytes);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_EQ(read(path()).toStdString(), c.bytes);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("out.txt")});
}

INSTANTIATE_TEST_SUITE_P(
    Table, WritesTheBytesExactly,
    ::testing::Values(
        WriteCase{"new_file", {}, "[00:01:00]a\n"}, WriteCase{"new_empty_file", {}, ""},
        WriteCase{"longer_file_replaced", "an older, longer text", "short"},
        WriteCase{"emptied", "old", ""},
        // Line ends, a byte-order mark and NUL bytes pass untouched: the caller chose the bytes.
        WriteCase{"bytes_verbatim", {}, std::string_view("\xEF\xBB\xBF\r\n\0\r", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicWriteTest, MissingFolderFailsWithAReasonAndCreatesNothing) {
    const WriteOutcome outcome = write_file_atomically(path("absent/out.txt"), "x");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(AtomicWriteTest, AFolderInTheWayStaysAsItWas) {
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("out.txt")));
    const WriteOutcome outcome = write_file_atomically(path(), "x");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("out.txt")});
}

// The rules the batch tool's replacement keeps too, from the same table.
testing::ReplaceOutcome replace_as_the_window(const std::filesystem::path& path,
                                              std::string_view bytes) {
    // The shared cases use std::filesystem paths, so the path is decoded to a QString here. Only
    // the flag and the system error number go back; the message text is dropped.
    const WriteOutcome outcome =
        write_file_atomically(QFile::decodeName(path.string().c_str()), bytes);
    return {outcome.ok, outcome.system_error};
}

class ReplacementRules : public ::testing::TestWithParam<testing::ReplacementCase> {};

TEST_P(ReplacementRules, Hold) {
    const testing::ReplacementFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GetParam().run(folder.path(), replace_as_the_window);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplacementRules, ::testing::ValuesIn(testing::replacement_cases()),
                         testing::case_name);

}  // namespace
}  // namespace quilmere::files
