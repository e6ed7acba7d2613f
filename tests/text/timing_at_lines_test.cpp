// The @ lines and ruby lines, which the timing model leaves out of its pages: where the "@" may
// stand, what a key is, and where the line ends.

#include "text/lyrics/lines/at_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "transform_checks.h"
#include "utf8_model.h"

namespace quilmere::text {
namespace {

struct AtCase {
    std::string_view line;
    bool at;
    bool ruby;
};

TEST(AtLines, ToldApartInBothEncodings) {
    const AtCase cases[] = {
        {"@Ruby1=\xE6\xBC\xA2,\xE3\x81\x8B", true, true},
        {"@ruby12=x", true, true},
        {"@RUBY3=", true, true},
        {"@Ruby=x", true, false},
        {"@Ruby1a=x", true, false},
        {"@Rub1=x", true, false},
        {"@Title=Song", true, false},
        {"@1=", true, false},
        {" \t\xEF\xBB\xBF@key=v", true, false},
        {"\xE3\x80\x80@Ruby2=x", true, true},  // an ideographic space first
        {"@k=v\n[00:01.00]a", true, false},
        {"@=x", false, false},
        {"@ key=x", false, false},
        {"@key =x", false, false},
        {"@key", false, false},
        {"@k\xC3\xA9=x", false, false},         // a letter beyond ASCII
        {"@Ruby\xEF\xBC\x91=x", false, false},  // a full-width digit
        {"x@key=v", false, false},
        {"[00:01.00]@k=v", false, false},
        {"\u200B@k=v", false, false},  // a zero-width space is no white space
        {"\n@k=v", false, false},      // the line ends before the "@"
        {"", false, false},
    };
    for (const AtCase& c : cases) {
        const std::u16string units = checks::to_utf16(checks::model_decode(c.line)).first;
        EXPECT_EQ(is_at_line(c.line), c.at) << c.line;
        EXPECT_EQ(is_at_line(std::u16string_view(units)), c.at) << c.line;
        EXPECT_EQ(is_ruby_line(c.line), c.ruby) << c.line;
        EXPECT_EQ(is_ruby_line(std::u16string_view(units)), c.ruby) << c.line;
    }
}

}  // namespace
}  // namespace quilmere::text
