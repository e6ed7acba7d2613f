// The one-step fixes of the page check: each is one replacement in the text, and after it the
// finding it fixes is gone.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pages/page_fixes.h"

namespace quilmere::text {
namespace {

std::u16string applied(std::u16string text, const TextEdit& edit) {
    return text.replace(edit.start, edit.end - edit.start, edit.replacement);
}

std::size_t start_of_line(const std::u16string& text, std::size_t number) {
    std::size_t start = 0;
    for (std::size_t k = 0; k < number; ++k) {
        start = text.find(u'\n', start) + 1;
    }
    return start;
}

struct FixCase {
    const char* name;
    std::u16string text;
    TagForm form;
    std::size_t line;  // of the finding
    FindingKind kind;
    // Each fix: its kind, its time, and the text after it.
    std::vector<std::tuple<FixKind, std::u16string, std::u16string>> fixes;
};

class PageFixes : public ::testing::TestWithParam<FixCase> {};

TEST_P(PageFixes, MendWhatTheCheckFinds) {
    const FixCase& c = GetParam();
    const LineFinding finding{start_of_line(c.text, c.line), c.kind, 0};
    const std::vector<PageFix> fixes = page_fixes(c.text, c.form, finding);
    ASSERT_EQ(fixes.size(), c.fixes.size());
    for (std::size_t k = 0; k < fixes.size(); ++k) {
        const auto& [kind, time, after] = c.fixes[k];
        EXPECT_EQ(fixes[k].kind, kind) << k;
        EXPECT_EQ(fixes[k].time, time) << k;
        const std::u16string fixed = applied(c.text, fixes[k].edit);
        EXPECT_EQ(fixed, after) << k;
        // The finding fixed is gone.
        if (c.kind == FindingKind::overlap) {
            for (const PageFinding& left : check_pages(fixed, c.form, 0)) {
                EXPECT_NE(left.kind, FindingKind::overlap) << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageFixes,
    ::testing::Values(
        FixCase{"overlap_standard",
                u"[00:01:00]a[00:03:00]\n[00:02:50]b[00:04:00]",
                TagForm::standard,
                1,
                FindingKind::overlap,
                {{FixKind::end_earlier_line, u"00:02:50",
                  u"[00:01:00]a[00:02:50]\n[00:02:50]b[00:04:00]"},
                 {FixKind::start_this_line, u"00:03:00",
                  u"[00:01:00]a[00:03:00]\n[00:03:00]b[00:04:00]"}}},
        FixCase{"overlap_over_an_untagged_line_keeping_prefixes",
                u"[1|00:01:00]a[2|00:03:00]\nno tag\n[3|00:02:50]b",
                TagForm::standard,
                2,
                FindingKind::overlap,
                {{FixKind::end_earlier_line, u"00:02:50",
                  u"[1|00:01:00]a[2|00:02:50]\nno tag\n[3|00:02:50]b"},
                 {FixKind::start_this_line, u"00:03:00",
                  u"[1|00:01:00]a[2|00:03:00]\nno tag\n[3|00:03:00]b"}}},
        FixCase{"overlap_lrc_word_tag_and_three_digits",
                u"[00:01.000]a<00:03.000>\n[00:02.50]b",
                TagForm::lrc,
                1,
                FindingKind::overlap,
                {{FixKind::end_earlier_line, u"00:02.50", u"[00:01.000]a<00:02.500>\n[00:02.50]b"},
                 {FixKind::start_this_line, u"00:03.00", u"[00:01.000]a<00:03.000>\n[00:03.00]b"}}},
        FixCase{"short_page_joined_either_way",
                u"[00:01:00]a\n\n[00:02:00]b\n\n \n[00:09:00]c",
                TagForm::standard,
                2,
                FindingKind::short_page,
                {{FixKind::join_previous_page, u"", u"[00:01:00]a\n[00:02:00]b\n\n \n[00:09:00]c"},
                 {FixKind::join_next_page, u"", u"[00:01:00]a\n\n[00:02:00]b\n[00:09:00]c"}}},
        FixCase{"first_page_has_no_page_before",
                u"[00:01:00]a\n[00:01:50]b\n\n[00:09:00]c",
                TagForm::standard,
                0,
                FindingKind::short_page,
                {{FixKind::join_next_page, u"", u"[00:01:00]a\n[00:01:50]b\n[00:09:00]c"}}},
        FixCase{"last_page_has_no_page_after_and_crlf_stays",
                u"[00:01:00]a\r\n\r\n[00:02:00]b\r\n",
                TagForm::standard,
                2,
                FindingKind::short_page,
                {{FixKind::join_previous_page, u"", u"[00:01:00]a\r\n[00:02:00]b\r\n"}}},
        FixCase{"tags_out_of_order_are_the_users_to_fix",
                u"[00:03:00]a[00:01:00]",
                TagForm::standard,
                0,
                FindingKind::tags_out_of_order,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A finding from another text: its line start is no line start here, or a blank line.
TEST(PageFixes, NoneForAFindingThatDoesNotFit) {
    const std::u16string text = u"[00:01:00]a[00:03:00]\n\n[00:02:50]b";
    EXPECT_TRUE(page_fixes(text, TagForm::standard, {5, FindingKind::overlap, 0}).empty());
    EXPECT_TRUE(page_fixes(text, TagForm::standard, {22, FindingKind::short_page, 0}).empty());
    EXPECT_TRUE(
        page_fixes(u"[00:02:50]b", TagForm::standard, {0, FindingKind::overlap, 0}).empty());
}

}  // namespace
}  // namespace quilmere::text
