// StanzaEmitter must give, for a text fed in parts, exactly the pieces that format_stanzas gives
// for the whole text: the batch tool relies on it to format files of any size block by block.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lyric_generator.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "transform_checks.h"

namespace {

using quilmere::testdata::LyricGenerator;
using quilmere::text::checks::model_drop_blank_lines;
using quilmere::text::checks::model_format_stanzas;
using quilmere::text::checks::to_utf16;

// Threshold and interval pairs: the usual ones, the extremes and those in between.
constexpr std::int64_t PARAMETERS[][2] = {{210, 2},           {50, 3},     {0, 1}, {-6000, 4},
                                          {1000000, 1000000}, {-604000, 0}};

std::vector<std::u16string> whole_pieces(std::u16string_view text, std::int64_t threshold,
                                         std::int64_t line_count) {
    std::vector<std::u16string> pieces;
    quilmere::text::format_stanzas(text, threshold, line_count,
                                   [&](std::u16string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

// Feeds the text cut at `cuts` (ascending positions just after line breaks).
std::vector<std::u16string> pieces_in_parts(std::u16string_view text,
                                            const std::vector<std::size_t>& cuts,
                                            std::int64_t threshold, std::int64_t line_count) {
    std::vector<std::u16string> pieces;
    quilmere::text::StanzaEmitter emitter(threshold, line_count);
    std::size_t start = 0;
    const auto add = [&](std::u16string_view piece) { pieces.emplace_back(piece); };
    for (const std::size_t cut : cuts) {
        emitter.add_utf16(text.substr(start, cut - start), add);
        start = cut;
    }
    emitter.add_utf16(text.substr(start), add);
    return pieces;
}

TEST(StanzaEmitter, PartsGiveThePiecesOfTheWhole) {
    LyricGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        const std::u16string text = to_utf16(random.text()).first;
        std::vector<std::size_t> breaks;  // every position just after a line break
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (quilmere::text::is_line_break(text[i])) {
                breaks.push_back(i + 1);
            }
        }
        // Cut after every break, and after a random choice of them.
        std::vector<std::size_t> some;
        for (const std::size_t cut : breaks) {
            if (random.chance(33)) {
                some.push_back(cut);
            }
        }
        for (const auto& [threshold, line_count] : PARAMETERS) {
            const auto expected = whole_pieces(text, threshold, line_count);
            for (const auto* cuts : {&breaks, &some}) {
                const auto actual = pieces_in_parts(text, *cuts, threshold, line_count);
                if (actual != expected) {
                    std::string shown;
                    for (const char16_t c : text) {
                        shown += std::to_string(static_cast<unsigned>(c)) + " ";
                    }
                    FAIL() << "text (code units): " << shown << "\ncut " << cuts->size()
                           << " times, threshold " << static_cast<long long>(threshold)
                           << ", interval " << static_cast<long long>(line_count);
                }
            }
        }
    }
}

// Positions just after each line break of the UTF-8 form of a text.
std::vector<std::size_t> utf8_break_ends(std::string_view bytes) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (quilmere::text::detail::line_break_at(bytes, i)) {
            ends.push_back(i + quilmere::text::detail::line_break_length(bytes, i));
        }
    }
    return ends;
}

// The UTF-8 path must give the bytes of what the step-by-step model gives, with every kept line
// a view into the bytes that were fed, however the bytes are cut into parts after line breaks.
TEST(StanzaEmitter, Utf8GivesTheEncodedOutput) {
    LyricGenerator random(21);
    for (int round = 0; round < 2000; ++round) {
        const std::u32string text = random.text();
        const std::string bytes = quilmere::text::encode_text(text, "\n");
        std::vector<std::size_t> cuts;
        for (const std::size_t cut : utf8_break_ends(bytes)) {
            if (cut < bytes.size() && random.chance(50)) {
                cuts.push_back(cut);
            }
        }
        const auto in_bytes = [&](std::string_view piece) {
            const std::less_equal<const char*> not_after;
            return not_after(bytes.data(), piece.data()) &&
                   not_after(piece.data() + piece.size(), bytes.data() + bytes.size());
        };
        for (const auto& [threshold, line_count] : PARAMETERS) {
            const std::string expected = quilmere::text::encode_text(
                model_format_stanzas(text, threshold, line_count), "\n");
            quilmere::text::StanzaEmitter emitter(threshold, line_count);
            std::string actual;
            bool lines_are_views = true;
            std::size_t start = 0;
            const auto add = [&](std::string_view piece) {
                const bool separator = piece == "\n" || piece == "\n\n";
                lines_are_views = lines_are_views && (separator || in_bytes(piece));
                actual += piece;
            };
            for (const std::size_t cut : cuts) {
                emitter.add_utf8(std::string_view(bytes).substr(start, cut - start), add);
                start = cut;
            }
            emitter.add_utf8(std::string_view(bytes).substr(start), add);
            ASSERT_EQ(actual, expected) << "threshold " << static_cast<long long>(threshold)
                                        << ", interval " << static_cast<long long>(line_count);
            EXPECT_TRUE(lines_are_views);
        }
        std::string kept;
        quilmere::text::drop_blank_lines_utf8(bytes, [&](std::string_view piece) {
            EXPECT_TRUE(piece == "\n" || in_bytes(piece));
            kept += piece;
        });
        ASSERT_EQ(kept, quilmere::text::encode_text(model_drop_blank_lines(text), "\n"));
    }
}

// The UTF-16 path, which the window uses, must give the UTF-16 form of what the step-by-step
// model gives, lone surrogates passing through as ordinary characters.
TEST(StanzaEmitter, Utf16GivesTheSameOutput) {
    LyricGenerator random(22);
    for (int round = 0; round < 2000; ++round) {
        std::u32string text = random.text();
        if (round % 4 == 0 && !text.empty()) {
            // A lone low surrogate.
            text.insert(random.below(static_cast<std::uint32_t>(text.size())), 1, char32_t{0xDC01});
        }
        const std::u16string units = to_utf16(text).first;
        for (const auto& [threshold, line_count] : PARAMETERS) {
            std::u16string actual;
            quilmere::text::format_stanzas(units, threshold, line_count,
                                           [&](std::u16string_view piece) { actual += piece; });
            ASSERT_EQ(actual, to_utf16(model_format_stanzas(text, threshold, line_count)).first)
                << "threshold " << static_cast<long long>(threshold) << ", interval "
                << static_cast<long long>(line_count);
        }
    }
}

TEST(StanzaEmitter, EmptyPartsChangeNothing) {
    const std::u16string text = u"[00:00:01]a\n[00:05:00]b\nc\n";
    quilmere::text::StanzaEmitter emitter(210, 2);
    std::u16string out;
    const auto add = [&out](std::u16string_view piece) { out += piece; };
    emitter.add_utf16(u"", add);
    emitter.add_utf16(std::u16string_view(text).substr(0, 12), add);
    emitter.add_utf16(u"", add);
    emitter.add_utf16(std::u16string_view(text).substr(12), add);
    EXPECT_TRUE(out == u"[00:00:01]a\n\n[00:05:00]b\nc");
}

}  // namespace
