// The page check kept current through edits: after any edit its findings are those of a check of
// the whole new text, and it reads the lines it is asked about as the check does.

#include "text/lyrics/pages/page_check_tracker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quilmere::text {

// Keeps a PageCheckTracker and a plain string in step through random edits, and after each edit
// compares the tracker's findings with those of check_pages over the whole string. SongMaker
// supplies the starting songs and the pieces to insert, and whole_check turns the reference result
// into the type the tracker returns. The shorter tests pin down exact offsets and figures for
// refused edits, changed rules, the walk through marked lines and the start of a line.
void PrintTo(const LineFinding& finding, std::ostream* out) {
    *out << "{at " << finding.start << ", kind " << static_cast<int>(finding.kind) << ", "
         << finding.figure << "}";
}

void PrintTo(const ReadingRules& rules, std::ostream* out) {
    *out << (rules.form == TagForm::lrc ? "lrc" : "standard")
         << (rules.at_lines_apart ? ", @ lines apart" : "");
}

namespace {

// In milliseconds, while the tags count centiseconds, so a page needs 200 centiseconds of tag time
// to pass.
constexpr Milliseconds MIN_PAGE = 2000;

std::vector<LineFinding> whole_check(std::u16string_view text, ReadingRules rules) {
    std::vector<LineFinding> findings;
    for (const PageFinding& finding : check_pages(text, rules, MIN_PAGE)) {
        findings.push_back({finding.start, finding.kind, finding.figure});
    }
    return findings;
}

// Splits the time into minutes, seconds and centiseconds: 12345 gives 02, 03 and 45. The two forms
// differ only in the mark before the centiseconds. The time must not be negative, or minus signs
// would end up inside the tag.
std::u16string tag(TagForm form, int centiseconds) {
    char buffer[32];
    if (form == TagForm::standard) {
        std::snprintf(buffer, sizeof buffer, "[%02d:%02d:%02d]", centiseconds / 6000,
                      centiseconds / 100 % 60, centiseconds % 100);
    } else {
        std::snprintf(buffer, sizeof buffer, "[%02d:%02d.%02d]", centiseconds / 6000,
                      centiseconds / 100 % 60, centiseconds % 100);
    }
    return {buffer, buffer + std::char_traits<char>::length(buffer)};
}

// Songs whose pages are now and then short, whose lines now and then overlap or hold tags out
// of order, with every kind of line break, and in the LRC form headers, word tags, empty timed
// lines and repeat lines. With @ lines set apart, @ lines too: with tags that would be found
// out of order or overlapping, alone between blank lines and among lyric lines.
class SongMaker {
  public:
    SongMaker(ReadingRules rules, unsigned seed)
        : form_(rules.form), at_lines_(rules.at_lines_apart), random_(seed) {}

    // Gives 0 to below - 1, so `below` must be at least 1; callers add 1 to a size that may be
    // zero.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::u16string line_break() {
        static const std::u16string breaks[] = {u"\n", u"\n", u"\n", u"\r\n", u"\r", u"\u2028"};
        return breaks[pick(6)];
    }

    std::u16string line() {
        time_ += 50 + pick(300) - (pick(8) == 0 ? 400 : 0);
        time_ = std::max(time_, 0);
        const int start = time_;
        const int end = start + 100 + pick(250);
        if (at_lines_ && pick(5) == 0) {
            return pick(2) == 0 ? u"@Ruby1=島,じ" + tag(form_, end) + u"ま," + tag(form_, start)
                                : u" @Title=x";
        }
        switch (pick(form_ == TagForm::lrc ? 9 : 6)) {
            case 0:
                return u"";
            case 1:
                return u"  ";
            case 2:
                return u"words";
            case 3:
                return tag(form_, end) + u"x" + tag(form_, start);  // out of order
            case 6:
                return u"[ti:song]";
            case 7:
                return tag(form_, start);  // an empty timed line
            case 8:
                return u" " + tag(form_, start) + tag(form_, start + 900) + u"again";
            default:
                if (form_ == TagForm::lrc && pick(2) == 0) {
                    return tag(form_, start) + u"<" + tag(form_, start).substr(1, 8) + u">la" +
                           u"<" + tag(form_, end).substr(1, 8) + u">";
                }
                return tag(form_, start) + u"lyric" + tag(form_, end);
        }
    }

    std::u16string song(int lines) {
        // Later calls of piece() go on from the time the song ended at, so a line pasted near the
        // top usually carries a time out of step with its neighbours.
        time_ = pick(500);
        std::u16string text;
        for (int i = 0; i < lines; ++i) {
            text += line() + line_break();
        }
        return text;
    }

    // A piece to type or paste: a character, part of a tag, a break or whole lines.
    std::u16string piece() {
        // Single brackets, digits and marks can complete or spoil a tag, and a lone \r or \n can
        // form or split a \r\n pair.
        static const std::u16string small[] = {u"a", u" ", u"[",  u"]",  u"0",      u"1",
                                               u":", u".", u"\n", u"\r", u"\u2028", u"\n\n"};
        switch (pick(4)) {
            case 0:
                return line() + line_break();
            case 1:
                return line_break() + line();
            default:
                // The bound must match the number of entries in `small`.
                return small[pick(12)];
        }
    }

  private:
    TagForm form_;
    bool at_lines_;
    std::mt19937 random_;
    int time_ = 0;
};

class PageCheckTrackerProperty : public ::testing::TestWithParam<ReadingRules> {};

TEST_P(PageCheckTrackerProperty, EveryEditLeavesTheFindingsOfTheWholeText) {
    const ReadingRules rules = GetParam();
    int edits_with_findings = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SongMaker maker(rules, seed);
        PageCheckTracker tracker(rules, MIN_PAGE);
        std::u16string text = maker.song(10 + maker.pick(30));
        tracker.reset(text);
        ASSERT_EQ(tracker.findings(), whole_check(text, rules)) << "seed " << seed;
        for (int edit = 0; edit < 60; ++edit) {
            const auto at = static_cast<std::size_t>(maker.pick(static_cast<int>(text.size()) + 1));
            const std::size_t removed = std::min<std::size_t>(
                text.size() - at,
                static_cast<std::size_t>(maker.pick(3) == 0 ? maker.pick(40) : maker.pick(3)));
            const std::u16string added = maker.pick(3) == 0 ? std::u16string() : maker.piece();
            ASSERT_TRUE(tracker.replace(at, removed, added));
            text.replace(at, removed, added);
            ASSERT_EQ(tracker.text(), text);
            ASSERT_EQ(tracker.findings(), whole_check(text, rules))
                << "seed " << seed << ", edit " << edit << " at " << at << " removing " << removed
                << " adding " << added.size();
            edits_with_findings += tracker.findings().empty() ? 0 : 1;
        }
    }
    // The songs are made to have findings; a test where they had none would prove nothing.
    EXPECT_GT(edits_with_findings, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    BothForms, PageCheckTrackerProperty,
    ::testing::Values(ReadingRules(TagForm::standard), ReadingRules(TagForm::lrc),
                      ReadingRules(TagForm::standard, true), ReadingRules(TagForm::lrc, true)),
    [](const auto& info) {
        return std::string(info.param.form == TagForm::standard ? "standard" : "lrc") +
               (info.param.at_lines_apart ? "_at_lines_apart" : "");
    });

TEST(PageCheckTracker, AnEditThatReachesPastTheEndChangesNothing) {
    PageCheckTracker tracker(TagForm::standard, MIN_PAGE);
    tracker.reset(u"[00:01:00]a[00:00:50]\n");
    const std::vector<LineFinding> before = tracker.findings();
    // The text has 22 units, so 23 lies past its end; below, 20 + 3 reaches 23 as well.
    EXPECT_FALSE(tracker.replace(23, 0, u"x"));
    EXPECT_FALSE(tracker.replace(20, 3, u""));
    EXPECT_EQ(tracker.text(), u"[00:01:00]a[00:00:50]\n");
    EXPECT_EQ(tracker.findings(), before);
}

TEST(PageCheckTracker, NewRulesCheckTheWholeTextAgain) {
    // Pages shown 1.50 s and 3.00 s.
    PageCheckTracker tracker(TagForm::standard, MIN_PAGE);
    tracker.reset(u"[00:01:00]a\n\n[00:02:50]b\n\n[00:05:50]c\n");
    EXPECT_EQ(tracker.findings(), (std::vector<LineFinding>{{0, FindingKind::short_page, 1500}}));
    // One millisecond above the second page's 3000, so both pages are short now; at 1500 neither
    // is, because a page that equals the minimum passes.
    tracker.set_rules(TagForm::standard, 3001);
    EXPECT_EQ(tracker.findings(), (std::vector<LineFinding>{{0, FindingKind::short_page, 1500},
                                                            {13, FindingKind::short_page, 3000}}));
    tracker.set_rules(TagForm::standard, 1500);
    EXPECT_TRUE(tracker.findings().empty());
}

// A page of @ lines alone is no page: the page before an edit's page lies beyond it.
TEST(PageCheckTracker, APageOfAtLinesAloneIsNoPageBeforeAnEdit) {
    const ReadingRules apart(TagForm::standard, true);
    PageCheckTracker tracker(apart, MIN_PAGE);
    tracker.reset(u"[00:01:00]a\n\n@Title=x\n\n[00:02:00]b\n\n[00:09:00]c\n");
    EXPECT_EQ(tracker.findings(), (std::vector<LineFinding>{{0, FindingKind::short_page, 1000}}));
    // The first page is now shown 4.00 s.
    ASSERT_TRUE(tracker.replace(28, 1, u"5"));
    EXPECT_EQ(tracker.text(), u"[00:01:00]a\n\n@Title=x\n\n[00:05:00]b\n\n[00:09:00]c\n");
    EXPECT_TRUE(tracker.findings().empty());
    // Read as a lyric line, the @ line is a page of its own, without a tag.
    tracker.set_rules(TagForm::standard, MIN_PAGE);
    ASSERT_TRUE(tracker.replace(28, 1, u"2"));
    EXPECT_TRUE(tracker.findings().empty());
    tracker.set_rules(apart, MIN_PAGE);
    EXPECT_EQ(tracker.findings(), (std::vector<LineFinding>{{0, FindingKind::short_page, 1000}}));
}

TEST(PageCheckTracker, TheNextMarkedLineComesAfterTheCursorsLineAndWrapsAround) {
    PageCheckTracker tracker(TagForm::standard, MIN_PAGE);
    EXPECT_EQ(tracker.next_marked_line(0), std::u16string_view::npos);
    // Lines start at 0, 22, 44 and 53; those at 22 and 53 hold tags out of order.
    tracker.reset(
        u"[00:01:00]a[00:02:00]\n"
        u"[00:09:00]b[00:08:00]\n"
        u"untagged\n"
        u"[00:09:00]d[00:03:00]\n");
    ASSERT_EQ(tracker.findings_at(22).size(), 1U);
    EXPECT_EQ(tracker.findings_at(22)[0].kind, FindingKind::tags_out_of_order);
    EXPECT_TRUE(tracker.findings_at(44).empty());
    const struct {
        std::size_t cursor;
        std::size_t next;
    } cases[] = {{0, 22}, {21, 22}, {22, 53}, {30, 53}, {44, 53}, {53, 22}, {70, 22}, {75, 22}};
    // A cursor in a marked line skips that line, so 22 and 30 both give 53. From 53 on, including
    // the end of the text at 75, the search goes round to 22.
    for (const auto& c : cases) {
        EXPECT_EQ(tracker.next_marked_line(c.cursor), c.next) << "cursor at " << c.cursor;
    }
}

TEST(LineStartAt, ABreakBelongsToTheLineItEnds) {
    // Offset 3 falls between \r and \n and still belongs to the first line; 7 starts an empty line
    // ended by U+2028, and 10 is the empty line after the final \r.
    const std::u16string text = u"ab\r\ncd\n\u2028e\r";
    const struct {
        std::size_t at;
        std::size_t start;
    } cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 4}, {6, 4}, {7, 7}, {8, 8}, {9, 8}, {10, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(line_start_at(text, c.at), c.start) << "at " << c.at;
    }
}

}  // namespace

}  // namespace quilmere::text
