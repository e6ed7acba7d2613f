// Generated songs with blocks of @ lines, in both forms and with every choice. Kept apart, the @
// lines change nothing of the lyric pages: taking them out of the output gives the pages of the
// lyrics formatted without them, and every measure that reads the text (the pauses, the blank
// lines' reasons, the suggestion, the page check) reads it as it reads the lyrics alone. Read
// as lyric lines, the output is what the formatter's rules always gave.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lrc_checks.h"
#include "lyric_generator.h"
#include "text/lyrics/formatting/format_request.h"
#include "text/lyrics/lines/at_lines.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_reading.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pauses/threshold_suggestion.h"

namespace quilmere::text {
namespace {

using Pages = std::vector<std::vector<std::u16string>>;

// A text without its @ lines, and for each line left the index it had.
struct Stripped {
    std::u16string text;
    std::vector<std::size_t> line_was;
};

Stripped without_at_lines(std::u16string_view text) {
    Stripped stripped;
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        const std::size_t end = detail::find_line_break(text, pos);
        const std::size_t next =
            end < text.size() ? end + detail::line_break_length(text, end) : end;
        if (!is_at_line(text.substr(pos, end - pos))) {
            stripped.text += text.substr(pos, next - pos);
            stripped.line_was.push_back(index);
        }
        pos = next;
    }
    return stripped;
}

// The lyric and repeat lines, by page: header, empty timed and @ lines, which count towards no
// interval, belong to no lyric page.
Pages lyric_pages(std::u16string_view text, TagForm form) {
    Pages pages(1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = detail::find_line_break(text, pos);
        const std::u16string_view line = text.substr(pos, end - pos);
        pos = end < text.size() ? end + detail::line_break_length(text, end) : end;
        if (detail::trim_end(line, 0, line.size()) == 0) {
            if (!pages.back().empty()) {
                pages.emplace_back();
            }
        } else if (const LineKind kind = read_line(line, ReadingRules(form, true)).kind;
                   kind == LineKind::lyric || kind == LineKind::repeat) {
            pages.back().emplace_back(line);
        }
    }
    if (pages.back().empty()) {
        pages.pop_back();
    }
    return pages;
}

// Two @ lines never have a blank line between them.
bool blank_between_at_lines(std::u16string_view output) {
    bool after_at_line = false;
    bool blank_since = false;
    for (std::size_t pos = 0; pos < output.size();) {
        const std::size_t end = detail::find_line_break(output, pos);
        const std::u16string_view line = output.substr(pos, end - pos);
        pos = end < output.size() ? end + 1 : end;
        if (line.empty()) {
            blank_since = after_at_line;
        } else if (is_at_line(line)) {
            if (blank_since) {
                return true;
            }
            after_at_line = true;
        } else {
            after_at_line = blank_since = false;
        }
    }
    return false;
}

std::vector<FormatRequest> requests(TagForm form, Centiseconds threshold, LineCount line_count) {
    std::vector<FormatRequest> all;
    for (int choices = 0; choices < (form == TagForm::lrc ? 8 : 2); ++choices) {
        all.push_back({.threshold = threshold,
                       .line_count = line_count,
                       .form = form,
                       .timed_breaks = (choices & 2) != 0,
                       .expand_repeats = (choices & 4) != 0,
                       .balance_pages = (choices & 1) != 0,
                       .at_lines_apart = true});
    }
    return all;
}

std::string streamed_line_by_line(std::string_view input, const FormatRequest& request) {
    StreamingFormat format(request);
    std::string output;
    const auto add = [&output](std::string_view piece) { output += piece; };
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = detail::find_line_break(input, start);
        const std::size_t next =
            end < input.size() ? end + detail::line_break_length(input, end) : end;
        format.add_utf8(input.substr(start, next - start), add);
        start = next;
    }
    format.finish_utf8({}, add);
    return output;
}

// What a page check finds, by the line of the text it was run on.
std::vector<PageFinding> findings_by_line(std::u16string_view text, ReadingRules rules,
                                          const std::vector<std::size_t>* line_was = nullptr) {
    std::vector<PageFinding> findings = check_pages(text, rules, 2000);
    for (PageFinding& finding : findings) {
        finding.start = 0;
        if (line_was != nullptr) {
            finding.line = (*line_was)[finding.line];
        }
    }
    return findings;
}

// The measures of the lyric lines, without where they stand.
std::vector<FormLinePause> measures(std::vector<FormLinePause> lines, bool drop_at_lines) {
    std::vector<FormLinePause> kept;
    for (FormLinePause& line : lines) {
        if (drop_at_lines && line.kind == LineKind::at_line) {
            continue;
        }
        line.line = line.start = 0;
        kept.push_back(line);
    }
    return kept;
}

// Empty when all is well, else the first broken promise.
std::string check_apart(std::u32string_view text, const FormatRequest& request) {
    const std::u16string input = checks::to_utf16(text).first;
    const Stripped lyrics = without_at_lines(input);
    const ReadingRules rules = request.reading_rules();
    const ReadingRules lyric_reading(request.form);
    const std::u16string output = format_text(input, request);
    const std::string utf8 = encode_text(text, "\n");
    const std::string output_utf8 = encode_text(checks::from_utf16(output).first, "\n");
    if (format_text_utf8(utf8, request) != output_utf8 ||
        streamed_line_by_line(utf8, request) != output_utf8) {
        return "UTF-8, whole or line by line, differs from UTF-16";
    }
    FormatRequest without = request;
    without.at_lines_apart = false;
    if (lyric_pages(output, request.form) !=
        lyric_pages(format_text(lyrics.text, without), request.form)) {
        return "the lyric pages differ from those of the lyrics alone";
    }
    if (checks::format_in_form(checks::from_utf16(output).first, request.threshold,
                               request.line_count, request.form_options())
            .text != checks::from_utf16(output).first) {
        return "formatting twice changes the output";
    }
    if (!checks::blank_lines_single(checks::from_utf16(output).first) ||
        blank_between_at_lines(output)) {
        return "a blank line first, last, doubled or between @ lines";
    }
    if (!request.expands_repeats()) {
        if (const std::string problem = checks::check_lines_kept(
                text, checks::from_utf16(output).first, request.adds_timed_breaks());
            !problem.empty()) {
            return problem;
        }
    }
    // The measures read the lyric lines as they read them alone.
    const std::vector<FormLinePause> lines = line_pauses(std::u16string_view{input}, rules);
    if (measures(lines, true) != measures(line_pauses(lyrics.text, lyric_reading), false)) {
        return "the pauses of the lyric lines differ from those of the lyrics alone";
    }
    if (suggest_threshold(input, rules) != suggest_threshold(lyrics.text, lyric_reading)) {
        return "the suggestion differs from that of the lyrics alone";
    }
    const Stripped output_lyrics = without_at_lines(output);
    if (findings_by_line(output, rules) !=
        findings_by_line(output_lyrics.text, lyric_reading, &output_lyrics.line_was)) {
        return "the page check differs from that of the lyrics alone";
    }
    if (request.expands_repeats() || request.adds_timed_breaks()) {
        return "";
    }
    // The breaks rebuild the output, and explain its blank lines.
    const Milliseconds threshold = threshold_milliseconds(request.threshold);
    const auto breaks = stanza_breaks(lines, threshold, request.line_count, request.balance_pages);
    if (count_stanza_breaks(lines, threshold, request.line_count, request.balance_pages) !=
        breaks.size()) {
        return "count_stanza_breaks differs from stanza_breaks";
    }
    const std::vector<std::u32string> kept = checks::non_blank_lines(text, true);
    std::u32string rebuilt;
    std::size_t next_break = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        rebuilt += (i > 0 ? U"\n" : U"") + kept[i];
        if (next_break < breaks.size() && breaks[next_break].after == i) {
            rebuilt += U"\n";
            ++next_break;
        }
    }
    if (checks::to_utf16(rebuilt).first != output || next_break != breaks.size()) {
        return "the breaks do not rebuild the output";
    }
    std::size_t explained = 0;
    for (const FormBlankLineReason& blank :
         explain_blank_lines(std::u16string_view{output}, rules, threshold, request.line_count,
                             request.balance_pages)) {
        if (blank.reason == BreakReason::none || blank.reason != breaks[explained].reason) {
            return "a blank line of the output is not explained as the formatter put it";
        }
        ++explained;
    }
    return explained == breaks.size() ? "" : "blank lines left unexplained";
}

class SongsWithAtLines : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SongsWithAtLines, KeptApartTheyLeaveTheLyricPagesAsTheyAre) {
    testdata::LyricGenerator generator(GetParam());
    generator.add_at_lines(true);
    int with_at_lines = 0;
    for (int i = 0; i < 300; ++i) {
        for (const TagForm form : {TagForm::standard, TagForm::lrc}) {
            const std::u32string text =
                form == TagForm::lrc ? generator.lrc_text() : generator.text();
            with_at_lines += without_at_lines(checks::to_utf16(text).first).text.size() <
                                     checks::to_utf16(text).first.size()
                                 ? 1
                                 : 0;
            const Centiseconds threshold =
                generator.chance(50) ? generator.threshold() : generator.below(400);
            const LineCount line_count = generator.line_count();
            for (const FormatRequest& request : requests(form, threshold, line_count)) {
                ASSERT_EQ(check_apart(text, request), "")
                    << "seed " << GetParam() << ", case " << i << ", threshold " << threshold
                    << ", interval " << line_count << ", timed breaks " << request.timed_breaks
                    << ", expanded " << request.expand_repeats << ", balanced "
                    << request.balance_pages << " | input " << checks::describe(text);
            }
        }
    }
    // Most songs must hold @ lines, or the property proves little.
    EXPECT_GT(with_at_lines, 300);
}

TEST_P(SongsWithAtLines, ReadAsLyricLinesTheyAreFormattedAsEver) {
    testdata::LyricGenerator generator(GetParam());
    generator.add_at_lines(true);
    for (int i = 0; i < 300; ++i) {
        const std::u32string text = generator.text();
        const Centiseconds threshold = generator.threshold();
        const LineCount line_count = generator.line_count();
        const FormatRequest request{.threshold = threshold, .line_count = line_count};
        ASSERT_EQ(checks::from_utf16(format_text(checks::to_utf16(text).first, request)).first,
                  checks::model_format_stanzas(text, threshold, line_count))
            << "seed " << GetParam() << ", case " << i << " | input " << checks::describe(text);
        ASSERT_EQ(checks::check_lrc(generator.lrc_text(), threshold, line_count), "")
            << "seed " << GetParam() << ", case " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SongsWithAtLines, ::testing::Values(1u, 2u, 3u, 20240601u));

}  // namespace
}  // namespace quilmere::text
