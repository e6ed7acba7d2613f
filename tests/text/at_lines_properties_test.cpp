// Generated songs with blocks of @ lines, in both forms and with every choice. Kept apart, the @
// lines change nothing of the lyric pages: taking them out of the output gives the pages of the
// lyrics formatted without them, and every measure that reads the text (the pauses, the blank
// lines' reasons, the suggestion, the page check) reads it as it reads the lyrics alone. Read
// as lyric lines, the output is what the formatter's rules always gave.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "at_lines_checks.h"
#include "lyric_generator.h"

namespace quilmere::text {
namespace {

using checks::check_apart;
using checks::without_at_lines;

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
                ASSERT_EQ(check_apart(text, request, true), "")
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
