// The LRC form: its tags and kinds of line, the formatter's rules for it, its two choices and its
// pause measures, each through UTF-16 and UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lrc_checks.h"
#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::join_lines;

// Counted in hundredths of a second, so 210 is 2.10 s, or 2100 ms once to_milliseconds has
// converted it. A pause of exactly that length already breaks the stanza, while 2099 ms does not.
constexpr Centiseconds DEFAULT_THRESHOLD = 210;
// Cases that pass this as the line count leave the count rule idle, so their blank lines come from
// pauses and headers alone.
constexpr LineCount MANY = 100;  // an interval that no case reaches

// The order matters, because PausesAndReasons addresses these lines by index: 0 to 2 are headers,
// 4 is the line with a start only, 7 is the empty timed line and 8 the repeat line. A line added
// or moved here shifts the expected tables there and both formatted constants.
const std::vector<std::u32string> SONG = {
    U"[ti:Morning Song]",
    U"[ar:Someone]",
    U"[offset:+200]",
    U"[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>",
    U"[00:14.50]Second line, start only",
    U"[00:16.00]Third line[00:18.40]",
    U"[00:19.00]Fourth line",
    U"[00:23.50]",
    U"[00:27.00][01:30.00]Chorus sung twice",
    U"[00:31.00]Last line",
};

// The song as the manual shows it formatted with the default threshold and groups of two.
constexpr char SONG_FORMATTED[] =
    "[ti:Morning Song]\n"
    "[ar:Someone]\n"
    "[offset:+200]\n"
    "\n"
    "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n"
    "\n"
    "[00:14.50]Second line, start only\n"
    "[00:16.00]Third line[00:18.40]\n"
    "\n"
    "[00:19.00]Fourth line\n"
    "[00:23.50]\n"
    "[00:27.00][01:30.00]Chorus sung twice\n"
    "\n"
    "[00:31.00]Last line";

// Differs from SONG_FORMATTED by one line, the added [00:12.20]. Only the break after the first
// lyric comes from a pause that follows an end stamp (12.20 to 14.50 is 2300 ms). The break after
// "Third line" has just 600 ms behind it and comes from the count, so it gets no timed line.
constexpr char SONG_WITH_TIMED_BREAKS[] =
    "[ti:Morning Song]\n"
    "[ar:Someone]\n"
    "[offset:+200]\n"
    "\n"
    "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n"
    "[00:12.20]\n"
    "\n"
    "[00:14.50]Second line, start only\n"
    "[00:16.00]Third line[00:18.40]\n"
    "\n"
    "[00:19.00]Fourth line\n"
    "[00:23.50]\n"
    "[00:27.00][01:30.00]Chorus sung twice\n"
    "\n"
    "[00:31.00]Last line";

// The formatter hands its output to the sink in pieces, so the pieces are appended in order of
// arrival and only their sum is compared.
std::string format_song_utf8(FormOptions options) {
    std::string output;
    // The 2 is the count of lyric lines after which a stanza ends, and both song constants are
    // written for it.
    format_stanzas_utf8(encode_text(join_lines(SONG), "\n"), DEFAULT_THRESHOLD, 2, options,
                        [&output](std::string_view piece) { output += piece; });
    return output;
}

TEST(LrcWorkedExample, ByteForByte) {
    // A bare TagForm converts to FormOptions with the timed breaks left off, which is why this
    // result lacks the [00:12.20] line that the next call adds.
    EXPECT_EQ(format_song_utf8(TagForm::lrc), SONG_FORMATTED);
    EXPECT_EQ(format_song_utf8(FormOptions(TagForm::lrc, true)), SONG_WITH_TIMED_BREAKS);
    // The window's UTF-16 gives the same.
    const auto output = checks::format_in_form(join_lines(SONG), DEFAULT_THRESHOLD, 2,
                                               FormOptions(TagForm::lrc, true));
    EXPECT_TRUE(output.utf8_agrees);
    // The text is turned back into UTF-8 with LF so that both encodings are held against the same
    // constant.
    EXPECT_EQ(encode_text(output.text, "\n"), SONG_WITH_TIMED_BREAKS);
    // Formatting the output again changes nothing.
    std::string again;
    // The added [00:12.20] is now input. It must be recognised as the empty timed line that
    // already closes the first lyric, or each further pass would add another one.
    format_stanzas_utf8(SONG_WITH_TIMED_BREAKS, DEFAULT_THRESHOLD, 2,
                        FormOptions(TagForm::lrc, true),
                        [&again](std::string_view piece) { again += piece; });
    EXPECT_EQ(again, SONG_WITH_TIMED_BREAKS);
}

TEST(LrcWorkedExample, PausesAndReasons) {
    const std::string input = encode_text(join_lines(SONG), "\n");
    // Measured on the song as written, before any blank line is in it, so the index in the result
    // and the line number are the same.
    const std::vector<FormLinePause> lines = line_pauses(std::string_view{input}, TagForm::lrc);
    using K = LineKind;
    // A pause runs from a line's end to the next start: 12.20 to 14.50 gives 2300, and 18.40 to
    // 19.00 gives 600. "Second line" has no end, so its start is used and 14.50 to 16.00 gives
    // 1500. There is no figure for headers, for the line before the empty timed line, for that
    // line itself, for the repeat line, or for the last line, which nothing follows.
    const std::vector<std::pair<LineKind, std::optional<Milliseconds>>> expected = {
        {K::header, {}}, {K::header, {}}, {K::header, {}},      {K::lyric, 2300}, {K::lyric, 1500},
        {K::lyric, 600}, {K::lyric, {}},  {K::empty_timed, {}}, {K::repeat, {}},  {K::lyric, {}},
    };
    // Stops the test on a mismatch, since the loop below indexes expected by the position in lines
    // and would otherwise run past its end.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].line, i);
        EXPECT_EQ(lines[i].kind, expected[i].first) << i;
        EXPECT_EQ(lines[i].pause, expected[i].second) << i;
        // Only "Second line" has no end of its own: its figure is the interval to the next start.
        EXPECT_EQ(lines[i].interval, i == 4) << i;
    }
    const std::vector<FormStanzaBreak> breaks =
        stanza_breaks(lines, to_milliseconds(DEFAULT_THRESHOLD), 2);
    const std::vector<FormStanzaBreak> want = {{2, 2, BreakReason::headers},
                                               {3, 3, BreakReason::pause},
                                               {5, 5, BreakReason::count},
                                               {8, 8, BreakReason::count}};
    EXPECT_EQ(breaks, want);
    // The count is worked out by a separate call and has to agree with the list for the same
    // lines, threshold and group size.
    EXPECT_EQ(count_stanza_breaks(lines, to_milliseconds(DEFAULT_THRESHOLD), 2), want.size());

    // On the formatted text every blank line is explained; with timed breaks too, where the
    // blank line follows the added empty timed line.
    for (const char* formatted : {SONG_FORMATTED, SONG_WITH_TIMED_BREAKS}) {
        // This goes the opposite way from stanza_breaks: it starts from blank lines already in the
        // text and finds the rule that accounts for each one.
        const auto blanks = explain_blank_lines(std::string_view{formatted}, TagForm::lrc,
                                                to_milliseconds(DEFAULT_THRESHOLD), 2);
        std::vector<BreakReason> reasons;
        for (const FormBlankLineReason& blank : blanks) {
            reasons.push_back(blank.reason);
        }
        EXPECT_EQ(reasons, (std::vector<BreakReason>{BreakReason::headers, BreakReason::pause,
                                                     BreakReason::count, BreakReason::count}));
        // Guards the indexing below, which reaches blanks[3].
        ASSERT_EQ(blanks.size(), 4u);
        // The same figure holds for both texts: with timed breaks the blank line follows the empty
        // timed line [00:12.20], and from there to 14.50 is again 2300 ms.
        EXPECT_EQ(blanks[1].pause, 2300);
        // The pause is reported even though it did not cause the break: 600 ms is under the
        // threshold, and the reason given is the count.
        EXPECT_EQ(blanks[2].pause, 600);
        // The line before this blank is the repeat line, which has several start times and
        // therefore no single pause to the next line.
        EXPECT_EQ(blanks[3].pause, std::nullopt);
    }
    // A blank line typed by hand between "Second line" and "Third line" is explained as such,
    // with the interval there.
    const auto blanks = explain_blank_lines(
        std::u16string_view{u"[00:14.50]Second\n\n[00:16.00]Third"}, TagForm::lrc, 2100, 10);
    ASSERT_EQ(blanks.size(), 1u);
    // Neither rule applies here: 1500 ms is under the 2100 passed in, and a single lyric line is
    // far from the 10 that would end a group.
    EXPECT_EQ(blanks[0].reason, BreakReason::none);
    EXPECT_EQ(blanks[0].pause, 1500);
    EXPECT_TRUE(blanks[0].interval);
}

// One line of text with the reading expected from it. The text is kept in UTF-16 and converted to
// UTF-8 by the test, so that a single table covers both overloads of read_line.
struct ReadCase {
    std::u16string line;
    LineKind kind;
    // Time of the first tag found anywhere in the line, whichever bracket it uses: "words
    // [00:03.00]" gives 3000. It is empty when the line has no time tag.
    std::optional<Milliseconds> first;
    // Set only for lyric lines whose last tag has text before it. It may equal first, as when a
    // single tag follows the words.
    std::optional<Milliseconds> end;
};

// googletest finds this overload through the type's namespace and uses it to show the parameter in
// its messages.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << describe(checks::from_utf16(c.line).first);
}

class LrcReadLine : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LrcReadLine, KindFirstTagAndEnd) {
    const ReadCase& c = GetParam();
    // The whole reading is compared at once, so an end reported where none is expected fails just
    // as a wrong kind does.
    const LineReading expected{c.kind, c.first, c.end};
    EXPECT_EQ(read_line(std::u16string_view{c.line}, TagForm::lrc), expected);
    const std::string bytes = encode_text(checks::from_utf16(c.line).first, "\n");
    EXPECT_EQ(read_line(std::string_view{bytes}, TagForm::lrc), expected);
}

using K = LineKind;
// Digits after the point are a decimal fraction, so .3 is 300 ms and .125 is 125 ms, and a colon
// may stand for the point. Seconds above 59 are accepted: 00:75.00 is 75000. Minutes run to six
// digits, and 999999:59.999 gives 59999999999, which needs more than 32 bits. Full-width digits
// count as digits, but a full-width colon does not count as a colon. Seconds take exactly two
// digits, the fraction one to three, and the brackets must match. In the last case the stray "["
// is text before the tag, so that tag is also the end.
INSTANTIATE_TEST_SUITE_P(
    TagShapes, LrcReadLine,
    ::testing::Values(
        ReadCase{u"[00:12.34]a", K::lyric, 12340, {}}, ReadCase{u"[0:12.3]a", K::lyric, 12300, {}},
        ReadCase{u"[00:12]a", K::lyric, 12000, {}}, ReadCase{u"[00:12.5]a", K::lyric, 12500, {}},
        ReadCase{u"[00:12.25]a", K::lyric, 12250, {}},
        ReadCase{u"[00:12.125]a", K::lyric, 12125, {}},
        ReadCase{u"[00:12.345]a", K::lyric, 12345, {}},
        ReadCase{u"[100:02.00]a", K::lyric, 6002000, {}},
        ReadCase{u"[999999:59.999]a", K::lyric, 59999999999, {}},
        ReadCase{u"[00:75.00]a", K::lyric, 75000, {}},
        ReadCase{u"<00:12.34>a", K::lyric, 12340, {}},
        ReadCase{u"[00:12:34]a", K::lyric, 12340, {}},
        ReadCase{u"[\uFF10\uFF11:\uFF10\uFF12.\uFF15]a", K::lyric, 62500, {}},
        // Not tags.
        ReadCase{u"[2|00:12:34]a", K::lyric, {}, {}}, ReadCase{u"[00:1.00]a", K::lyric, {}, {}},
        ReadCase{u"[1234567:00.00]a", K::lyric, {}, {}},
        ReadCase{u"[00:12.3456]a", K::lyric, {}, {}}, ReadCase{u"[00:12.]a", K::lyric, {}, {}},
        ReadCase{u"[:12.00]a", K::lyric, {}, {}}, ReadCase{u"[00:12.00>a", K::lyric, {}, {}},
        ReadCase{u"<00:12.00]a", K::lyric, {}, {}}, ReadCase{u"[00\uFF1A12.00]a", K::lyric, {}, {}},
        // Found left to right: the first "[" starts no tag but is text, the second
        // starts one.
        ReadCase{u"[[00:01.00]a", K::lyric, 1000, 1000}));

// White space and byte order marks around a line do not change its kind. A header is one bracket
// pair filling the line, with a name of letters or a single "#", and a time tag inside it makes
// the line a lyric. An empty timed line holds exactly one square tag; a word tag alone is a lyric.
// A repeat line needs two or more square tags directly side by side at its start, so even one
// space between them makes it a lyric that keeps only its first time.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LrcReadLine,
    ::testing::Values(
        ReadCase{u"[ti:Song]", K::header, {}, {}}, ReadCase{u"[offset:+200]", K::header, {}, {}},
        ReadCase{u"[#:note]", K::header, {}, {}}, ReadCase{u"[re:]", K::header, {}, {}},
        ReadCase{u" \u3000[ti:Song]\t", K::header, {}, {}},
        ReadCase{u"\uFEFF[ti:Song]", K::header, {}, {}}, ReadCase{u"[ti:Song] x", K::lyric, {}, {}},
        ReadCase{u"[ti:a]b]", K::lyric, {}, {}}, ReadCase{u"[t1:x]", K::lyric, {}, {}},
        ReadCase{u"[##:x]", K::lyric, {}, {}}, ReadCase{u"[:x]", K::lyric, {}, {}},
        ReadCase{u"[ti:<00:01.00>]", K::lyric, 1000, 1000},
        ReadCase{u"[00:23.50]", K::empty_timed, 23500, {}},
        ReadCase{u"\uFEFF [00:23.50] \uFEFF", K::empty_timed, 23500, {}},
        ReadCase{u"<00:23.50>", K::lyric, 23500, {}},
        ReadCase{u"[00:23.50] <00:24.00>", K::lyric, 23500, {}},
        ReadCase{u"[00:21.00][01:30.00]Chorus", K::repeat, 21000, {}},
        ReadCase{u"\uFEFF [00:21.00][01:30.00][02:00]", K::repeat, 21000, {}},
        ReadCase{u"[00:21.00] [01:30.00]Chorus", K::lyric, 21000, {}},
        ReadCase{u"[00:21.00]<00:21.00>[01:30.00]x", K::lyric, 21000, {}},
        ReadCase{u"\uFEFF", K::lyric, {}, {}}));

// The end of a lyric line: its last tag when text stands before it, wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    Ends, LrcReadLine,
    ::testing::Values(ReadCase{u"[00:10.00]<00:10.00>Hello <00:10.80>world<00:12.20>", K::lyric,
                               10000, 12200},
                      ReadCase{u"[00:16.00]Third line[00:18.40]  ", K::lyric, 16000, 18400},
                      ReadCase{u"[00:10.00]Hello <00:11.50>world", K::lyric, 10000, 11500},
                      ReadCase{u"[00:14.50]start only", K::lyric, 14500, {}},
                      ReadCase{u"[00:14.50]<00:15.00> \uFEFFwords", K::lyric, 14500, {}},
                      ReadCase{u"[00:14.50]\uFEFF<00:15.00>", K::lyric, 14500, {}},
                      ReadCase{u"words [00:03.00]", K::lyric, 3000, 3000},
                      ReadCase{u"words only", K::lyric, {}, {}}));

TEST(LrcTags, FoundForTheEditorsInCodeUnits) {
    // The note sign takes two UTF-16 code units, so the first tag starts at 2 and, being ten units
    // long, ends before 12. The word tag fills 12 to 20. The header [ti:x] is no time tag and is
    // not returned. After the line break at 27 the last two tags begin at 28 and 38.
    const std::u16string text = u"\U0001F3B5[00:01.00]<0:01.5>a[ti:x]\n[00:02:00][2|00:00:01]";
    EXPECT_EQ(find_tags_utf16(text, TagForm::lrc),
              (std::vector<TagRange>{{2, 12}, {12, 20}, {28, 38}}));
    // The standard form finds only tags with a second colon, and accepts a number with a bar in
    // front. The LRC form takes [00:02:00] as well but leaves the numbered tag out, so the two
    // results share just one range.
    EXPECT_EQ(find_tags_utf16(text, TagForm::standard),
              (std::vector<TagRange>{{28, 38}, {38, 50}}));
}

// One formatter run, whose output has to come out unchanged when it is formatted a second time
// with the same settings. An expected output that is not stable in that way fails the test even if
// the first pass gives it.
struct LrcCase {
    const char* name;
    std::vector<std::u32string> input;  // joined with LF
    // In hundredths of a second, like DEFAULT_THRESHOLD; the 10000 in some cases is 100 s and
    // keeps pauses from breaking anything there.
    Centiseconds threshold;
    LineCount line_count;
    // Repeats the end stamp of a line on a line of its own before a break made by a pause.
    bool timed_breaks;
    // Writes a repeat line out once for each of its leading tags. It is passed beside the
    // FormOptions and not as part of them.
    bool expand_repeats;
    std::vector<std::u32string> output;
};

void PrintTo(const LrcCase& c, std::ostream* out) {
    *out << c.name;
}

class LrcFormat : public ::testing::TestWithParam<LrcCase> {};

TEST_P(LrcFormat, GroupsTheLines) {
    const LrcCase& c = GetParam();
    const FormOptions options(TagForm::lrc, c.timed_breaks);
    // The second run further down has to use the same four settings, because a different threshold
    // or count would rightly move the blank lines.
    const auto output = checks::format_in_form(join_lines(c.input), c.threshold, c.line_count,
                                               options, c.expand_repeats);
    EXPECT_EQ(describe(output.text), describe(join_lines(c.output)));
    EXPECT_TRUE(output.utf8_agrees);
    // Formatting the output again changes nothing.
    EXPECT_EQ(describe(checks::format_in_form(output.text, c.threshold, c.line_count, options,
                                              c.expand_repeats)
                           .text),
              describe(output.text));
}

// From 1.000 to 3.100 is 2100 ms and breaks, while 3.099 falls one short. Blank lines in the input
// are dropped and set anew. Headers and empty timed lines do not count towards a group, but repeat
// lines do. A pause is measured across a header in the middle, from c at 2.00 to d at 9.00, and
// the blank line goes directly after c, before the header. With empty timed lines it goes after
// the last of them: 3.00 to 6.00 breaks there. An untagged line or a repeat line on either side
// leaves no pause to check.
INSTANTIATE_TEST_SUITE_P(
    Rules, LrcFormat,
    ::testing::Values(
        // 2.099 s does not reach 00:02:10; 2.100 s does.
        LrcCase{"pause_one_ms_under",
                {U"[00:00.000]a[00:01.000]", U"[00:03.099]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:00.000]a[00:01.000]", U"[00:03.099]b"}},
        LrcCase{"pause_at_threshold",
                {U"[00:00.000]a[00:01.000]", U"[00:03.100]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:00.000]a[00:01.000]", U"", U"[00:03.100]b"}},
        LrcCase{"pause_of_standard_tags",
                {U"[00:01:00]a[00:02:00]", U"[00:04:10]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:01:00]a[00:02:00]", U"", U"[00:04:10]b"}},
        LrcCase{"interval_between_starts",
                {U"[00:10.00]A", U"[00:13.00]B", U"[00:14.00]C"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:10.00]A", U"", U"[00:13.00]B", U"[00:14.00]C"}},
        LrcCase{
            "no_check_without_tags_or_at_repeats",
            {U"[00:01.00]a", U"words", U"[00:09.00]b", U"[00:20.00][00:40.00]c", U"[00:50.00]d"},
            DEFAULT_THRESHOLD,
            MANY,
            false,
            false,
            {U"[00:01.00]a", U"words", U"[00:09.00]b", U"[00:20.00][00:40.00]c", U"[00:50.00]d"}},
        LrcCase{"headers_first_get_a_blank_line",
                {U"[ti:x]", U"  ", U"[ar:y]", U"[00:01.00]a", U"[00:01.50]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[ti:x]", U"[ar:y]", U"", U"[00:01.00]a", U"[00:01.50]b"}},
        LrcCase{"headers_alone",
                {U"[ti:x]", U"[ar:y]"},
                DEFAULT_THRESHOLD,
                2,
                false,
                false,
                {U"[ti:x]", U"[ar:y]"}},
        LrcCase{
            "headers_in_the_middle_stay",
            {U"[00:01.00]a", U"[ar:y]", U"[00:01.50]b", U"[00:02.00]c", U"[la:z]", U"[00:09.00]d"},
            DEFAULT_THRESHOLD,
            MANY,
            false,
            false,
            {U"[00:01.00]a", U"[ar:y]", U"[00:01.50]b", U"[00:02.00]c", U"", U"[la:z]",
             U"[00:09.00]d"}},
        LrcCase{"headers_do_not_count",
                {U"[00:01.00]a", U"[ar:y]", U"[00:01.50]b", U"[00:02.00]c"},
                DEFAULT_THRESHOLD,
                2,
                false,
                false,
                {U"[00:01.00]a", U"[ar:y]", U"[00:01.50]b", U"", U"[00:02.00]c"}},
        LrcCase{
            "empty_timed_lines_before_any_lyric",
            {U"[00:00.00]", U"[00:00.50]", U"[00:01.00]a", U"[00:01.50]b", U"[00:02.00]c"},
            DEFAULT_THRESHOLD,
            2,
            false,
            false,
            {U"[00:00.00]", U"[00:00.50]", U"[00:01.00]a", U"[00:01.50]b", U"", U"[00:02.00]c"}},
        LrcCase{"headers_then_empty_timed_lines",
                {U"[ti:x]", U"[00:00.00]", U"[00:01.00]a"},
                DEFAULT_THRESHOLD,
                2,
                false,
                false,
                {U"[ti:x]", U"", U"[00:00.00]", U"[00:01.00]a"}},
        LrcCase{"blank_line_after_the_empty_timed_lines",
                {U"[00:01.00]a", U"", U"[00:02.00]", U"[00:03.00]", U"", U"[00:06.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:01.00]a", U"[00:02.00]", U"[00:03.00]", U"", U"[00:06.00]b"}},
        LrcCase{"empty_timed_line_ends_a_line_after_a_blank_line",
                {U"[00:01.00]a", U"", U"[00:02.00]", U"[00:03.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:01.00]a", U"[00:02.00]", U"[00:03.00]b"}},
        LrcCase{"empty_timed_line_after_a_header_ends_nothing",
                {U"[00:01.00]a", U"[ar:y]", U"[00:02.00]", U"[00:03.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[00:01.00]a", U"[ar:y]", U"[00:02.00]", U"[00:03.00]b"}},
        LrcCase{"crlf_and_trailing_white_space",
                {U"[ti:x]\r", U"[00:01.00]a  \r", U"\r", U"[00:01.50]b\u3000\r", U""},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"[ti:x]", U"", U"[00:01.00]a", U"[00:01.50]b"}},
        LrcCase{"byte_order_mark",
                {U"\uFEFF[ti:x]", U"[00:01.00]a"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"\uFEFF[ti:x]", U"", U"[00:01.00]a"}},
        LrcCase{"byte_order_mark_before_a_timed_line",
                {U"\uFEFF[00:01.00]a[00:01.20]", U"[00:04.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                false,
                {U"\uFEFF[00:01.00]a[00:01.20]", U"", U"[00:04.00]b"}},
        LrcCase{"repeat_lines_count",
                {U"[00:01.00][00:30.00]x", U"[00:05.00]y", U"[00:06.00]z"},
                DEFAULT_THRESHOLD,
                2,
                false,
                false,
                {U"[00:01.00][00:30.00]x", U"[00:05.00]y", U"", U"[00:06.00]z"}}));

// The added line takes the end stamp's own digits in square brackets, so <00:02:5> becomes
// [00:02:5]. It needs a pause that reaches the threshold: 2.00 to 5.00 qualifies even where the
// count breaks too, but a break by count over 500 ms adds nothing. It also needs a tag that closes
// the line. With words after the last tag, with a start only, or with an empty timed line already
// following, only the blank line appears.
INSTANTIATE_TEST_SUITE_P(
    TimedBreaks, LrcFormat,
    ::testing::Values(
        LrcCase{"from_an_end_stamp_even_where_the_count_breaks",
                {U"[00:01.00]a[00:02.00] ", U"[00:05.00]b"},
                DEFAULT_THRESHOLD,
                1,
                true,
                false,
                {U"[00:01.00]a[00:02.00]", U"[00:02.00]", U"", U"[00:05.00]b"}},
        LrcCase{"from_a_word_tag_with_a_colon",
                {U"[00:01.00]a<00:02:5>", U"[00:05.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                true,
                false,
                {U"[00:01.00]a<00:02:5>", U"[00:02:5]", U"", U"[00:05.00]b"}},
        LrcCase{"not_where_the_count_alone_breaks",
                {U"[00:01.00]a[00:02.00]", U"[00:02.50]b[00:03.00]", U"[00:03.50]c"},
                DEFAULT_THRESHOLD,
                2,
                true,
                false,
                {U"[00:01.00]a[00:02.00]", U"[00:02.50]b[00:03.00]", U"", U"[00:03.50]c"}},
        LrcCase{"not_where_words_follow_the_last_tag",
                {U"[00:01.00]a<00:02.00>b", U"[00:05.00]c"},
                DEFAULT_THRESHOLD,
                MANY,
                true,
                false,
                {U"[00:01.00]a<00:02.00>b", U"", U"[00:05.00]c"}},
        LrcCase{"not_where_an_empty_timed_line_follows",
                {U"[00:01.00]a[00:02.00]", U"[00:02.50]", U"[00:05.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                true,
                false,
                {U"[00:01.00]a[00:02.00]", U"[00:02.50]", U"", U"[00:05.00]b"}},
        LrcCase{"not_at_an_interval",
                {U"[00:01.00]a", U"[00:05.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                true,
                false,
                {U"[00:01.00]a", U"", U"[00:05.00]b"}},
        LrcCase{"before_a_header_in_the_middle",
                {U"[00:01.00]a[00:02.00]", U"[ar:y]", U"[00:05.00]b"},
                DEFAULT_THRESHOLD,
                MANY,
                true,
                false,
                {U"[00:01.00]a[00:02.00]", U"[00:02.00]", U"", U"[ar:y]", U"[00:05.00]b"}}));

// Each copy keeps one leading tag, and its word tags stay as they were. Once sorted, copies are
// ordinary lines with pauses: in the first case 1.00 to 5.00 and 5.00 to 30.00 both break. In the
// song the chorus at 27.00 is no longer a repeat line, so the 3500 ms after [00:23.50] now gives a
// blank line that the unexpanded form lacks. Headers move to the top. An untagged line travels
// with the copy made from the last tag of the line before it, and stays ahead of the timed lines
// if none precedes it.
INSTANTIATE_TEST_SUITE_P(
    ExpandedRepeats, LrcFormat,
    ::testing::Values(
        LrcCase{"copies_sorted_by_time",
                {U"[00:01.00][00:30.00]x", U"[00:05.00]y"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                true,
                {U"[00:01.00]x", U"", U"[00:05.00]y", U"", U"[00:30.00]x"}},
        LrcCase{"tags_only_become_empty_timed_lines",
                {U"[00:01.00][00:02.00]", U"[00:01.50]a"},
                DEFAULT_THRESHOLD,
                MANY,
                false,
                true,
                {U"[00:01.00]", U"[00:01.50]a", U"[00:02.00]"}},
        LrcCase{"white_space_stays_with_the_first_copy_and_untagged_lines_with_the_last",
                {U"\uFEFF [00:03.00][00:01.00]x <00:01.50>y", U"untagged", U"[00:02.00]z"},
                10000,
                MANY,
                false,
                true,
                {U"[00:01.00]x <00:01.50>y", U"untagged", U"[00:02.00]z",
                 U"\uFEFF [00:03.00]x <00:01.50>y"}},
        LrcCase{"headers_first_then_untagged_lines",
                {U"intro", U"[00:02.00]b", U"[ti:x]", U"[00:01.00]a", U"[ar:y]"},
                10000,
                MANY,
                false,
                true,
                {U"[ti:x]", U"[ar:y]", U"", U"intro", U"[00:01.00]a", U"[00:02.00]b"}},
        LrcCase{"the_worked_example",
                {SONG.begin(), SONG.end()},
                DEFAULT_THRESHOLD,
                2,
                false,
                true,
                {U"[ti:Morning Song]", U"[ar:Someone]", U"[offset:+200]", U"",
                 U"[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>", U"",
                 U"[00:14.50]Second line, start only", U"[00:16.00]Third line[00:18.40]", U"",
                 U"[00:19.00]Fourth line", U"[00:23.50]", U"", U"[00:27.00]Chorus sung twice", U"",
                 U"[00:31.00]Last line", U"", U"[01:30.00]Chorus sung twice"}}));

// The LRC form's output arrives in the same pieces whatever parts the text comes in, held lines
// included.
TEST(LrcEmitter, PartsGiveTheWhole) {
    // The blank line after a depends on b, three lines further on, and belongs before [ar:y]. The
    // header and the empty timed line therefore cannot be written until b has been read, and cuts
    // between them test that waiting.
    const std::string text =
        "[ti:x]\n[00:01.00]a[00:02.00]\n[ar:y]\n[00:02.50]\n\n[00:09.00]b\n[la:z]\n";
    std::string whole;
    format_stanzas_utf8(text, DEFAULT_THRESHOLD, 2, FormOptions(TagForm::lrc, true),
                        [&whole](std::string_view piece) { whole += piece; });
    EXPECT_EQ(whole,
              "[ti:x]\n\n[00:01.00]a[00:02.00]\n[00:02.00]\n\n[ar:y]\n[00:02.50]\n[00:09.00]b\n"
              "[la:z]");
    // Both ends are included: at 0 the first part is empty, and at the full size the second one
    // is.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        if (cut > 0 && cut < text.size() && text[cut - 1] != '\n') {
            continue;  // every part but the last ends just after a line break
        }
        // A new emitter for each cut, since it carries lines and counts from one part to the next.
        StanzaEmitter emitter(DEFAULT_THRESHOLD, 2, FormOptions(TagForm::lrc, true));
        std::string output;
        const auto sink = [&output](std::string_view piece) { output += piece; };
        // A copy of the part, so that it can be overwritten after the call without touching the
        // text.
        std::string first = text.substr(0, cut);
        emitter.add_utf8(first, sink);
        // The new content has the same length and so reuses the string's storage. A line still
        // held by reference would come out as a run of x and fail the comparison.
        first.assign(first.size(), 'x');  // the emitter keeps no view into a part
        emitter.add_utf8(std::string_view(text).substr(cut), sink);
        // Lines still waiting for a successor are written only here, so the output is complete
        // only after this call.
        emitter.finish_utf8(sink);
        EXPECT_EQ(output, whole) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace quilmere::text
