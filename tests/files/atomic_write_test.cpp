// The window's and the settings' way to the file writer, held to the writer's table of cases:
// what it adds is the reason the user reads, for every failure and only then.

#include "files/atomic_write.h"

#include <gtest/gtest.h>

#include <QFile>

#include "../support/file_replacement_cases.h"
#include "files/failure_reason.h"

namespace quilmere::files {
namespace {

testing::ReplaceOutcome replace_as_the_window(const std::filesystem::path& path,
                                              std::string_view bytes) {
    const WriteOutcome outcome = write_file_atomically(QFile::decodeName(path.c_str()), bytes);
    EXPECT_EQ(outcome.error,
              outcome.ok ? QString() : failure_reason(FileAction::write, outcome.system_error));
    return {outcome.ok, outcome.system_error};
}

class AsTheWindow : public ::testing::TestWithParam<testing::ReplacementCase> {};

TEST_P(AsTheWindow, Holds) {
    const testing::ReplacementFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GetParam().run(folder.path(), replace_as_the_window);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AsTheWindow,
    ::testing::ValuesIn(testing::replacement_cases(testing::MissingFile::created)),
    testing::case_name);

}  // namespace
}  // namespace quilmere::files
