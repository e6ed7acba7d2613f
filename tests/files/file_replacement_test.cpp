// The one file writer, held to the table of cases in both ways it is called: replace_file(), the
// way of the window's save and the settings, and a FileReplacement written as it goes, the way
// of the batch tool's --in-place, which replaces only files that exist.

#include "files/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "file_replacement_cases.h"

namespace quilmere::testing {
namespace {

ReplaceOutcome replace_in_one_call(const fs::path& path, std::string_view bytes) {
    const int error = files::replace_file(path.string(), bytes);
    return {error == 0, error};
}

ReplaceOutcome replace_as_the_batch_tool(const fs::path& path, std::string_view bytes) {
    files::FileReplacement replacement(path.string(), files::IfMissing::fail);
    if (replacement.stream() == nullptr) {
        return {false, replacement.error()};
    }
    // The tool's output goes straight to the stream, and it names a failed write itself.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), replacement.stream()) != bytes.size()) {
        return {false, errno};
    }
    const bool ok = replacement.commit();
    return {ok, replacement.error()};
}

class OneCall : public ::testing::TestWithParam<ReplacementCase> {};
class AsTheBatchTool : public ::testing::TestWithParam<ReplacementCase> {};

TEST_P(OneCall, Holds) {
    const ReplacementFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GetParam().run(folder.path(), replace_in_one_call);
}

TEST_P(AsTheBatchTool, Holds) {
    const ReplacementFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GetParam().run(folder.path(), replace_as_the_batch_tool);
}

INSTANTIATE_TEST_SUITE_P(Table, OneCall,
                         ::testing::ValuesIn(replacement_cases(MissingFile::created)), case_name);
INSTANTIATE_TEST_SUITE_P(Table, AsTheBatchTool,
                         ::testing::ValuesIn(replacement_cases(MissingFile::refused)), case_name);

}  // namespace
}  // namespace quilmere::testing
