#include "text/encoding/file_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quilmere::text {
namespace {

struct TerminatorCase {
    const char* name;
    std::string_view text;
    std::string_view terminator;
    std::string_view expected;
};

class WithLineTerminator : public ::testing::TestWithParam<TerminatorCase> {};

TEST_P(WithLineTerminator, WritesEachLfAsTheTerminator) {
    const TerminatorCase& c = GetParam();
    EXPECT_EQ(with_line_terminator(c.text, c.terminator), c.expected);
    // The pieces, put together, are the same text.
    std::string joined;
    write_with_line_terminator(c.text, c.terminator,
                               [&joined](std::string_view piece) { joined += piece; });
    EXPECT_EQ(joined, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithLineTerminator,
    ::testing::Values(
        TerminatorCase{"empty", "", "\r\n", ""}, TerminatorCase{"no_lf", "a b", "\r\n", "a b"},
        TerminatorCase{"lf_only", "\n", "\r\n", "\r\n"},
        TerminatorCase{"lines", "a\nb\n", "\r\n", "a\r\nb\r\n"},
        TerminatorCase{"blank_lines", "\n\na\n\n", "\r\n", "\r\n\r\na\r\n\r\n"},
        // A CR already in the text is not a line end of its own here: it stays as it is.
        TerminatorCase{"cr_kept", "a\r\nb\rc", "\r\n", "a\r\r\nb\rc"},
        // Multi-byte characters around an LF are copied byte for byte.
        TerminatorCase{"utf8_around", "\xE6\xAD\x8C\n\xEF\xBB\xBF", "\r\n",
                       "\xE6\xAD\x8C\r\n\xEF\xBB\xBF"},
        TerminatorCase{"lf_terminator", "a\nb\n", "\n", "a\nb\n"},
        TerminatorCase{"other_terminator", "a\nb", "<br>", "a<br>b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WithLineTerminator, LfAsTheTerminatorHandsOverTheTextInOnePiece) {
    const std::string_view text = "a\nb\n";
    std::vector<std::string_view> pieces;
    write_with_line_terminator(text, "\n",
                               [&pieces](std::string_view piece) { pieces.push_back(piece); });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].data(), text.data());
}

}  // namespace
}  // namespace quilmere::text
