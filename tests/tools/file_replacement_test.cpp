// The batch tool's replacement of a file, held to the same table of cases as the window's save.

#include "file_replacement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "file_replacement_cases.h"

namespace quilmere::testing {
namespace {

ReplaceOutcome replace_as_the_batch_tool(const fs::path& path, std::string_view bytes) {
    format_tool::FileReplacement replacement(path.string());
    if (replacement.stream() == nullptr) {
        return {false, replacement.error()};
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), replacement.stream()) != bytes.size()) {
        return {false, replacement.error()};
    }
    const bool ok = replacement.commit();
    return {ok, replacement.error()};
}

class FileReplacementRules : public ::testing::TestWithParam<ReplacementCase> {};

TEST_P(FileReplacementRules, Hold) {
    const ReplacementFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GetParam().run(folder.path(), replace_as_the_batch_tool);
}

INSTANTIATE_TEST_SUITE_P(Table, FileReplacementRules, ::testing::ValuesIn(replacement_cases()),
                         case_name);

}  // namespace
}  // namespace quilmere::testing
