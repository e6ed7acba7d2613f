// The reason the user reads when reading or writing a file fails: Japanese for each error a
// user meets, the system's own text for the rare rest. The writer's tests provoke each error for
// real (file_replacement_test.cpp, atomic_write_test.cpp).

#include "files/failure_reason.h"
#include "files/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace quilmere::files {
namespace {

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
        // The writer's own failures, which no error number names.
        ReasonCase{"not_a_regular_file", NOT_A_REGULAR_FILE, u"通常のファイルではありません。",
                   u"通常のファイルではないので置き換えられません。"},
        ReasonCase{"owner_not_kept", OWNER_NOT_KEPT, u"ファイルの所有者を保てません。",
                   u"ファイルの所有者とグループを保てないので置き換えられません。"},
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

}  // namespace
}  // namespace quilmere::files
