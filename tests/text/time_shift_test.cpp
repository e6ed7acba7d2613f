#include "text/lyrics/rewriting/time_shift.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "rewrite_checks.h"
#include "transform_checks.h"

namespace quilmere::text {
namespace {

using checks::describe;
using checks::Refused;
using checks::rewrite_both;
using checks::Rewritten;

// Beyond every time either form writes: where parse_shift holds a longer number.
constexpr Milliseconds LONGEST_SHIFT = 1'000'000'000'000'000;

// The expected shift is in milliseconds whatever the form; an empty optional means that the text
// must be turned down. The form matters because it sets how many decimals may be written.
struct ParseCase {
    std::u32string text;
    TagForm form;
    std::optional<Milliseconds> shift;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its type. Without it a failing case would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << describe(c.text) << (c.form == TagForm::lrc ? " (lrc)" : "");
}

class ParseShift : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseShift, ReadsSecondsExactly) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(parse_shift(checks::to_utf16(c.text).first, c.form), c.shift);
    EXPECT_EQ(parse_shift(encode_text(c.text, "\n"), c.form), c.shift) << "UTF-8";
}

constexpr auto STD = TagForm::standard;
constexpr auto LRC = TagForm::lrc;
// Left without a value on purpose: it equals the result of parse_shift for text that is no number,
// and differs from a parsed 0.
const std::optional<Milliseconds> MALFORMED;

// The decimals are counted, not weighed: "1.500" fails in the standard form though 1.5 passes. The
// sign must survive a whole part of 0, so "-0.001" is -1 and not 1. Digits may be of any script,
// but the signs and the point are ASCII only: U+FF0E and U+2212 are turned down. White space is
// dropped at the ends, the ideographic space included, but not after the sign or inside the
// number.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseShift,
    ::testing::Values(
        ParseCase{U"-0.35", STD, -350}, ParseCase{U"+12", STD, 12000}, ParseCase{U"1.5", STD, 1500},
        ParseCase{U"0", STD, 0}, ParseCase{U"-0", STD, 0}, ParseCase{U"-12.34", STD, -12340},
        ParseCase{U".5", STD, 500}, ParseCase{U"5.", STD, 5000},
        ParseCase{U" \u3000+2.25\t", STD, 2250},
        // Decimals: two in the standard form, three in the LRC form.
        ParseCase{U"0.12", STD, 120}, ParseCase{U"0.125", STD, MALFORMED},
        ParseCase{U"0.125", LRC, 125}, ParseCase{U"-0.001", LRC, -1},
        ParseCase{U"0.1250", LRC, MALFORMED}, ParseCase{U"1.500", STD, MALFORMED},
        // Digits of any script, as in thresholds.
        ParseCase{U"\uFF11.\uFF15", STD, 1500}, ParseCase{U"\u0661\u0662", STD, 12000},
        // Far beyond any time: held at a shift that every tag refuses.
        ParseCase{U"123456789012345678901234567890", LRC, LONGEST_SHIFT},
        ParseCase{U"-123456789012345678901234567890.5", STD, -LONGEST_SHIFT},
        ParseCase{U"", STD, MALFORMED}, ParseCase{U"  ", STD, MALFORMED},
        ParseCase{U"-", STD, MALFORMED}, ParseCase{U".", STD, MALFORMED},
        ParseCase{U"+-1", STD, MALFORMED}, ParseCase{U"--1", STD, MALFORMED},
        ParseCase{U"1.2.3", STD, MALFORMED}, ParseCase{U"1,5", STD, MALFORMED},
        ParseCase{U"1e3", STD, MALFORMED}, ParseCase{U"1 .5", STD, MALFORMED},
        ParseCase{U"- 1", STD, MALFORMED}, ParseCase{U"1\uFF0E5", STD, MALFORMED},
        ParseCase{U"00:00:10", STD, MALFORMED}, ParseCase{U"\u22121", STD, MALFORMED}));

// One text, moved by one shift in milliseconds. An empty output is ambiguous by itself, since an
// empty input also gives one; the refused list tells the two apart.
struct ShiftCase {
    const char* name;
    std::u32string input;
    TagForm form;
    Milliseconds shift;
    std::u32string output;  // empty when refused
    std::vector<Refused> refused;
};

void PrintTo(const ShiftCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs the same shift through both encodings. The span is handed unchanged to both, though its
// offsets count UTF-16 units in one and bytes in the other, so a case that passes a span must use
// ASCII text, where the two agree. Without a span the whole text is shifted.
Rewritten shift_both(std::u32string_view input, Milliseconds shift, TagForm form,
                     std::optional<UnitSpan> touched = std::nullopt) {
    return rewrite_both(
        input, [&](std::u16string_view text) { return shift_times(text, shift, form, touched); },
        [&](std::string_view text) { return shift_times(text, shift, form, touched); });
}

class ShiftTimes : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTimes, MovesEveryTagOrNone) {
    const ShiftCase& c = GetParam();
    const Rewritten result = shift_both(c.input, c.shift, c.form);
    EXPECT_EQ(describe(result.text), describe(c.output));
    EXPECT_EQ(result.refused, c.refused);
}

// No refusals: the rewrite went through.
const std::vector<Refused> DONE;

INSTANTIATE_TEST_SUITE_P(
    Standard, ShiftTimes,
    ::testing::Values(
        ShiftCase{"forward", U"[00:01:00]A[00:02:50]\n[00:03:00]B", STD, 1500,
                  U"[00:02:50]A[00:04:00]\n[00:04:50]B", DONE},
        ShiftCase{"back_over_a_minute", U"[01:00:20]A", STD, -350, U"[00:59:85]A", DONE},
        ShiftCase{"over_the_minute", U"[00:59:99]A", STD, 10, U"[01:00:00]A", DONE},
        ShiftCase{"prefix_kept_as_it_was", U"[2|00:12:34]A[\uFF11\uFF12|00:01:10]", STD, -340,
                  U"[2|00:12:00]A[\uFF11\uFF12|00:00:76]", DONE},
        // A shift of 0 writes every tag in plain shape.
        ShiftCase{"plain_shape", U"[00:75:00]A[\uFF10\uFF11:\u0660\u0662:03]", STD, 0,
                  U"[01:15:00]A[01:02:03]", DONE},
        // Everything but the tags stays: breaks, white space, untagged and blank lines, and
        // what is no tag of the form.
        ShiftCase{"only_tags_change",
                  U" [00:01:00] A  \r\n\r\n\u3000\r\nno tag [1:02:03] [00:01.50]\u2028[00:02:00]",
                  STD, 1000,
                  U" [00:02:00] A  \r\n\r\n\u3000\r\nno tag [1:02:03] [00:01.50]\u2028[00:03:00]",
                  DONE},
        ShiftCase{"to_zero", U"[00:00:35]A", STD, -350, U"[00:00:00]A", DONE},
        ShiftCase{"below_zero", U"[00:00:35]A", STD, -360, U"", {{0, Refusal::below_zero}}},
        ShiftCase{"latest_time", U"[99:59:98]A", STD, 10, U"[99:59:99]A", DONE},
        ShiftCase{"hundred_minutes", U"[99:59:99]A", STD, 10, U"", {{0, Refusal::too_late}}},
        ShiftCase{"past_the_field_range", U"[99:99:99]", STD, 0, U"", {{0, Refusal::too_late}}},
        // Every line that refuses is named, each reason once, and nothing changes.
        ShiftCase{"lines_named",
                  U"[00:00:10]A[00:00:20]\n[00:10:00]B\n\n[00:00:05]C\n[99:59:99][00:00:00]D",
                  STD,
                  -200,
                  U"",
                  {{0, Refusal::below_zero}, {3, Refusal::below_zero}, {4, Refusal::below_zero}}},
        ShiftCase{"both_reasons",
                  U"[99:99:99]A[00:00:01]",
                  STD,
                  -20,
                  U"",
                  {{0, Refusal::too_late}, {0, Refusal::below_zero}}},
        ShiftCase{"no_tags", U"A\nB", STD, -1000, U"A\nB", DONE},
        ShiftCase{"empty", U"", STD, 1000, U"", DONE}));

// Digits are added only as far as the new time needs: 12.3 s and 50 ms make 12.350, written 12.35,
// while 12 s less 1 ms needs all three, 11.999. Digits are not taken away, so 12.345 less 345 ms
// stays 12.000. Minutes may run to 999999 here, and 100 minutes, refused in the standard form,
// pass. That latest time is about 6 * 10^10 ms, far below LONGEST_SHIFT, so the longest shift is
// refused in either direction.
INSTANTIATE_TEST_SUITE_P(
    Lrc, ShiftTimes,
    ::testing::Values(
        ShiftCase{"line_and_word_tags", U"[00:10.00]<00:10.00>Hello <00:10.80>world", LRC, 1500,
                  U"[00:11.50]<00:11.50>Hello <00:12.30>world", DONE},
        // Each tag keeps its fraction digits and separator, unless the time needs more digits.
        ShiftCase{"one_digit", U"[0:12.3]A", LRC, 1000, U"[00:13.3]A", DONE},
        ShiftCase{"one_digit_needs_two", U"[00:12.3]A", LRC, 50, U"[00:12.35]A", DONE},
        ShiftCase{"three_digits_kept", U"[00:12.345]A", LRC, -345, U"[00:12.000]A", DONE},
        ShiftCase{"no_fraction", U"[00:12]A<00:13>", LRC, 1000, U"[00:13]A<00:14>", DONE},
        ShiftCase{"no_fraction_gains_one", U"[00:12]A", LRC, 500, U"[00:12.5]A", DONE},
        ShiftCase{"no_fraction_gains_three", U"<00:12>A", LRC, -1, U"<00:11.999>A", DONE},
        ShiftCase{"colon_separator", U"[00:12:34]A", LRC, 1, U"[00:12:341]A", DONE},
        ShiftCase{"plain_shape", U"[0:75.5]A[\uFF10\uFF11:\uFF10\uFF12]", LRC, 0,
                  U"[01:15.5]A[01:02]", DONE},
        ShiftCase{"many_minutes", U"[100:02.00]A", LRC, 0, U"[100:02.00]A", DONE},
        // Header lines hold no tags; a plain shift leaves an offset header alone.
        ShiftCase{"headers_stay", U"[ti:Song]\n[offset:+200]\n[00:01.00]A\n[00:02.00]", LRC, -1000,
                  U"[ti:Song]\n[offset:+200]\n[00:00.00]A\n[00:01.00]", DONE},
        ShiftCase{"repeat_line", U"[00:21.00][01:30.00]Chorus", LRC, 500,
                  U"[00:21.50][01:30.50]Chorus", DONE},
        ShiftCase{"prefixed_tag_is_no_tag", U"[2|00:12:34]A", LRC, 100, U"[2|00:12:34]A", DONE},
        ShiftCase{"to_zero", U"[00:00.350]A", LRC, -350, U"[00:00.000]A", DONE},
        ShiftCase{"below_zero", U"A\n<00:00.35>A", LRC, -351, U"", {{1, Refusal::below_zero}}},
        ShiftCase{"latest_time", U"[999999:59.998]A", LRC, 1, U"[999999:59.999]A", DONE},
        ShiftCase{"a_million_minutes", U"[999999:59.999]A", LRC, 1, U"", {{0, Refusal::too_late}}},
        ShiftCase{
            "longest_shift", U"[00:00.00]A", LRC, LONGEST_SHIFT, U"", {{0, Refusal::too_late}}},
        ShiftCase{"longest_shift_back",
                  U"[999999:59.999]A",
                  LRC,
                  -LONGEST_SHIFT,
                  U"",
                  {{0, Refusal::below_zero}}}));

// The lines that a selection reaches, in "A[00:01:00]\r\nB[00:02:00]\nC[00:03:00]": line 0
// spans [0, 13) with its break, line 1 [13, 25), line 2 [25, 36).
struct SpanCase {
    const char* name;
    // Half-open, in code units; equal ends stand for a cursor without a selection.
    UnitSpan touched;
    std::u32string output;
};

void PrintTo(const SpanCase& c, std::ostream* out) {
    *out << c.name;
}

class ShiftTouchedLines : public ::testing::TestWithParam<SpanCase> {};

// The text is the same for all cases and each tag is at least a second from zero, so a shift of
// one second shows which lines were reached by their seconds alone.
TEST_P(ShiftTouchedLines, MovesOnlyThoseLines) {
    const SpanCase& c = GetParam();
    const std::u32string input = U"A[00:01:00]\r\nB[00:02:00]\nC[00:03:00]";
    const Rewritten result = shift_both(input, 1000, STD, c.touched);
    EXPECT_EQ(describe(result.text), describe(c.output));
    EXPECT_TRUE(result.refused.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Spans, ShiftTouchedLines,
    ::testing::Values(
        SpanCase{"cursor_in_a_line", {16, 16}, U"A[00:01:00]\r\nB[00:03:00]\nC[00:03:00]"},
        SpanCase{"cursor_at_line_start", {13, 13}, U"A[00:01:00]\r\nB[00:03:00]\nC[00:03:00]"},
        SpanCase{"cursor_before_the_break", {11, 11}, U"A[00:02:00]\r\nB[00:02:00]\nC[00:03:00]"},
        SpanCase{"cursor_at_the_end", {36, 36}, U"A[00:01:00]\r\nB[00:02:00]\nC[00:04:00]"},
        SpanCase{"across_lines", {5, 27}, U"A[00:02:00]\r\nB[00:03:00]\nC[00:04:00]"},
        // A selection of whole lines ends at the start of the next one, which it leaves.
        SpanCase{"whole_lines", {0, 25}, U"A[00:02:00]\r\nB[00:03:00]\nC[00:03:00]"},
        SpanCase{"whole_text", {0, 36}, U"A[00:02:00]\r\nB[00:03:00]\nC[00:04:00]"}));

// Lines start at 0, 12 and 24. The outer two hold 100 and 200 ms and could not go back a second,
// so the first shift succeeds only if they are not even checked.
TEST(ShiftTouchedLines, LinesLeftAloneDoNotRefuse) {
    const std::u32string input = U"[00:00:10]A\n[00:05:00]B\n[00:00:20]C";
    const Rewritten middle = shift_both(input, -1000, STD, UnitSpan{12, 13});
    EXPECT_EQ(describe(middle.text), describe(U"[00:00:10]A\n[00:04:00]B\n[00:00:20]C"));
    const Rewritten last = shift_both(input, -1000, STD, UnitSpan{30, 30});
    // The refused line is numbered within the whole text, not within the selection.
    EXPECT_EQ(last.refused, (std::vector<Refused>{{2, Refusal::below_zero}}));
    EXPECT_TRUE(last.text.empty());
}

// The text is 12 units long, so the cursor stands after the final break, where no line begins. The
// shift must succeed without moving the line before it.
TEST(ShiftTouchedLines, NoLineAfterAFinalBreak) {
    const std::u16string input = u"[00:01:00]A\n";
    const TagRewrite<char16_t> result = shift_times(input, 1000, STD, UnitSpan{12, 12});
    EXPECT_TRUE(result.done());
    EXPECT_EQ(result.text, input);
}

// A shift and its opposite give the text back where it is in plain shape and no tag reached
// zero on the way.
struct RoundTripCase {
    std::u32string text;
    TagForm form;
    Milliseconds shift;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << describe(c.text) << " by " << c.shift;
}

class ShiftAndBack : public ::testing::TestWithParam<RoundTripCase> {};

// The first shift must not refuse, since its empty text would leave nothing to move back. It must
// also change something: a shift that did nothing would pass the round trip.
TEST_P(ShiftAndBack, GivesTheTextBack) {
    const RoundTripCase& c = GetParam();
    const Rewritten there = shift_both(c.text, c.shift, c.form);
    ASSERT_TRUE(there.refused.empty());
    EXPECT_NE(describe(there.text), describe(c.text));
    const Rewritten back = shift_both(there.text, -c.shift, c.form);
    EXPECT_EQ(describe(back.text), describe(c.text));
}

// In the LRC form the shift must fit the fraction digits that each tag already has, because digits
// gained on the way are kept: [00:10] moved by 500 and back would end as [00:10.0]. So 2900 goes
// with tags of one digit or more, and -9000 with a tag that has none. The second case brings its
// first tag down to 10 ms, just short of zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShiftAndBack,
    ::testing::Values(RoundTripCase{U"[00:01:00]A[00:02:50]\r\n\n[2|00:03:00]B\n", STD, 12340},
                      RoundTripCase{U"[00:59:99]A\n[01:00:00]B", STD, -59980},
                      RoundTripCase{U"[00:59:99]A\n[01:00:00]B", STD, 10},
                      RoundTripCase{U"[ti:Song]\n[00:10.00]<00:10.5>A<00:11.125>\n[00:12:00]", LRC,
                                    2900},
                      RoundTripCase{U"[00:10]A\n<01:00.000>", LRC, -9000},
                      RoundTripCase{U"[00:00.001]A", LRC, 99'000'000}));

// Over generated texts in plain shape: moved there and back, each tag where it was.
TEST(ShiftAndBack, GeneratedTexts) {
    testdata::LyricGenerator generator(18);
    // All are whole hundredths, which is as fine as a standard tag can write. They include steps
    // that carry over a minute and one of ten minutes back, which refuses wherever a tag lies
    // earlier than that.
    static constexpr std::array<Milliseconds, 6> SHIFTS = {10, -10, 350, -2000, 61000, -600000};
    int moved = 0;
    for (int round = 0; round < 400; ++round) {
        const std::u32string text = generator.plain_text();
        const Milliseconds shift = generator.pick(SHIFTS);
        const Rewritten there = shift_both(text, shift, STD);
        // A refused shift gives no text to move back, so the round is skipped and not counted.
        if (!there.refused.empty()) {
            continue;
        }
        ++moved;
        const Rewritten back = shift_both(there.text, -shift, STD);
        ASSERT_EQ(describe(back.text), describe(text)) << "shift " << shift;
    }
    // Keeps the test from passing on skipped rounds alone: more than half of the 400 must really
    // have been moved and compared.
    EXPECT_GT(moved, 200);
}

// [offset:] headers.
struct OffsetCase {
    const char* name;
    std::u32string input;
    std::u32string output;  // empty when refused
    std::vector<Refused> refused;
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << c.name;
}

class ApplyOffsetHeader : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ApplyOffsetHeader, MovesTheTimesAndRemovesTheHeader) {
    const OffsetCase& c = GetParam();
    // The optional is empty only where there is no header, and value() would then throw, so each
    // case here needs an [offset:] line. A refusal is a value like any other and reaches the
    // comparison below.
    const Rewritten result = rewrite_both(
        c.input, [](std::u16string_view text) { return apply_offset_header(text).value(); },
        [](std::string_view text) { return apply_offset_header(text).value(); });
    EXPECT_EQ(describe(result.text), describe(c.output));
    EXPECT_EQ(result.refused, c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ApplyOffsetHeader,
    ::testing::Values(
        // A positive offset shows the lyrics earlier.
        OffsetCase{"positive", U"[ti:Song]\n[offset:+200]\n[00:10.00]A<00:10.5>",
                   U"[ti:Song]\n[00:09.80]A<00:10.3>", DONE},
        OffsetCase{"negative", U"[offset:-150]\r\n[00:10.00]A", U"[00:10.15]A", DONE},
        OffsetCase{"no_sign_any_case_white_space", U"[OffSet: 1005 ]\n[00:10.00]A", U"[00:08.995]A",
                   DONE},
        OffsetCase{"zero_writes_plain_shape", U"[0:10.5]A\n[offset:0]", U"[00:10.5]A", DONE},
        OffsetCase{"last_line_takes_its_break", U"[00:10.00]A\n\n[offset:100]", U"[00:09.90]A\n",
                   DONE},
        OffsetCase{"only_line", U"[offset:100]", U"", DONE},
        OffsetCase{"below_zero", U"[offset:+200]\n[00:00.10]A", U"", {{1, Refusal::below_zero}}},
        OffsetCase{"not_a_number",
                   U"[offset:+2.5]\n[00:10.00]A",
                   U"",
                   {{0, Refusal::offset_not_a_number}}},
        OffsetCase{
            "empty_value", U"[offset:]\n[00:10.00]A", U"", {{0, Refusal::offset_not_a_number}}},
        OffsetCase{"two_headers",
                   U"[offset:100]\n[00:10.00]A\n[offset:x]",
                   U"",
                   {{0, Refusal::several_offsets},
                    {2, Refusal::several_offsets},
                    {2, Refusal::offset_not_a_number}}}));

TEST(FindOffsetHeader, FindsTheFirstHeaderLine) {
    const std::u16string text =
        u"[ti:Song]\n\uFEFF [offset:+200] \n[00:01.00][offset:5]\n[offset:7]";
    const std::optional<OffsetHeader> header = find_offset_header(text);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->line, 1U);
    EXPECT_EQ(header->start, 10U);
    EXPECT_EQ(header->end, 26U);
    EXPECT_EQ(header->offset, 200);
    // What only looks like one: a tag in the line, another key, no closing bracket.
    for (const std::u16string_view other :
         {u"[00:01.00][offset:5]", u"[offsets:5]", u"[offset:5", u"x[offset:5]", u""}) {
        EXPECT_FALSE(find_offset_header(other)) << describe(checks::from_utf16(other).first);
        // No header gives an empty optional, which a caller can tell from a header that was
        // refused.
        EXPECT_FALSE(apply_offset_header(other));
    }
}

}  // namespace
}  // namespace quilmere::text
