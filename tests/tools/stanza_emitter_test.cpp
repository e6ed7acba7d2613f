// StanzaEmitter must give, for a text fed in parts, exactly the pieces that emit_stanzas gives
// for the whole text: the batch tool relies on it to format files of any size block by block.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "text/file_codec.h"
#include "text/line_ends.h"
#include "text/line_rules.h"
#include "text/stanza_formatter.h"

namespace {

using quilmere::text::WideInt;

// Each piece is copied into an owning string, because the callback receives only a view. The
// result keeps one entry per call, so comparing two such vectors checks where the pieces begin and
// end as well as their joined text.
std::vector<std::u32string> whole_pieces(std::u32string_view text, WideInt threshold,
                                         WideInt line_count) {
    std::vector<std::u32string> pieces;
    quilmere::text::emit_stanzas(text, threshold, line_count,
                                 [&](std::u32string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

// Feeds the text cut at `cuts` (ascending positions just after line breaks).
std::vector<std::u32string> pieces_in_parts(std::u32string_view text,
                                            const std::vector<std::size_t>& cuts, WideInt threshold,
                                            WideInt line_count) {
    // One emitter serves all the parts, so whatever it remembers from one part is still there for
    // the next. The cuts must ascend and stay within the text: a smaller cut after a larger one
    // would make cut - start wrap around, and a start past the end would make substr throw.
    std::vector<std::u32string> pieces;
    quilmere::text::StanzaEmitter emitter(threshold, line_count);
    std::size_t start = 0;
    const auto add = [&](std::u32string_view piece) { pieces.emplace_back(piece); };
    for (const std::size_t cut : cuts) {
        emitter.add(text.substr(start, cut - start), add);
        start = cut;
    }
    // The rest after the last cut goes in here. For "a\nb" with the single cut 2, the loop adds
    // "a\n" and this line adds "b". With no cuts this is the whole text, and with a cut at the
    // very end it is an empty part.
    emitter.add(text.substr(start), add);
    return pieces;
}

// A seeded lyric text with tags, pauses long and short, blank lines, every kind of break and
// white space of every length in UTF-8.
std::u32string random_lyrics(std::mt19937& random) {
    // Entries are joined without separators, so neighbours can form new sequences: "\r" followed
    // by "\n" becomes a two-character break, and "[12|" can run into whatever comes next. "\n" is
    // listed twice, which doubles its chance of being drawn.
    const std::vector<std::u32string> pieces = {U"[00:01:00]",
                                                U"[00:01:50]",
                                                U"[2|00:04:00]",
                                                U"[00:09:00]",
                                                U"[\uFF10\uFF11:00:00]",
                                                U"[1:2:3]",
                                                U"[[00:00:05]",
                                                U"[12|",
                                                U"夜空",
                                                U"a",
                                                U"\U0001F3B5",
                                                U"\u00E9",
                                                U" ",
                                                U"\t",
                                                U"\u3000",
                                                U"\u00A0",
                                                U"\u2000",
                                                U"\u205F",
                                                U"\u200B",
                                                U"\uFEFF",
                                                U"\n",
                                                U"\n",
                                                U"\r\n",
                                                U"\r",
                                                U"\u2028",
                                                U"\u2029",
                                                U"\u0085",
                                                U"\v",
                                                U"\x1C"};
    std::u32string text;
    // This counts entries, not characters, and runs from 0 to 79, so empty texts occur too. Taking
    // the remainder of the raw engine output keeps the texts the same with every standard library,
    // which the standard's distribution classes do not promise.
    const int length = static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) {
        text += pieces[random() % pieces.size()];
    }
    return text;
}

TEST(StanzaEmitter, PartsGiveThePiecesOfTheWhole) {
    std::mt19937 random(7);
    // Besides ordinary pairs, these cover a zero and a negative threshold. The last pair has a
    // line count beyond any text here, since 79 entries hold at most 79 breaks.
    const WideInt parameters[][2] = {{210, 2}, {50, 3}, {0, 1}, {-6000, 4}, {1000000, 1000000}};
    for (int round = 0; round < 2000; ++round) {
        const std::u32string text = random_lyrics(random);
        std::vector<std::size_t> breaks;  // every position just after a line break
        // Characters are judged one at a time, so "\r" and "\n" standing together are tested
        // separately rather than as one break. A break that ends the text yields a cut equal to
        // text.size(), which makes the last part empty.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (quilmere::text::is_line_break(text[i])) {
                breaks.push_back(i + 1);
            }
        }
        // Cut after every break, and after a random choice of them.
        std::vector<std::size_t> some;
        for (const std::size_t cut : breaks) {
            if (random() % 3 == 0) {
                some.push_back(cut);
            }
        }
        for (const auto& [threshold, line_count] : parameters) {
            const auto expected = whole_pieces(text, threshold, line_count);
            // The loop goes over pointers to avoid copying the two vectors, and cuts->size() in
            // the message tells which of them failed.
            for (const auto* cuts : {&breaks, &some}) {
                const auto actual = pieces_in_parts(text, *cuts, threshold, line_count);
                if (actual != expected) {
                    // The text is shown as numbers because its breaks and invisible spaces could
                    // not be told apart in print. FAIL returns from the test, so only the first
                    // mismatch is reported.
                    std::string shown;
                    for (const char32_t c : text) {
                        shown += std::to_string(static_cast<unsigned>(c)) + " ";
                    }
                    FAIL() << "text (code points): " << shown << "\ncut " << cuts->size()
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
    // The scan moves on by one byte even after a match, and the length turns the start of a break
    // into its end: a three-byte break found at byte 4 gives 7.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (quilmere::text::detail::line_break_at(bytes, i)) {
            ends.push_back(i + quilmere::text::detail::line_break_length(bytes, i));
        }
    }
    return ends;
}

// The UTF-8 path must give the bytes of what the UTF-32 path gives, with every kept line a view
// into the bytes that were fed, however the bytes are cut into parts after line breaks.
TEST(StanzaEmitter, Utf8GivesTheEncodedOutput) {
    std::mt19937 random(21);
    const WideInt parameters[][2] = {{210, 2}, {50, 3}, {0, 1}, {-6000, 4}, {1000000, 1000000}};
    for (int round = 0; round < 2000; ++round) {
        const std::u32string text = random_lyrics(random);
        const std::string bytes = quilmere::text::encode_text(text, "\n");
        std::vector<std::size_t> cuts;
        for (const std::size_t cut : utf8_break_ends(bytes)) {
            // A cut at the very end is left out, so the last part is empty only when the whole
            // input is.
            if (cut < bytes.size() && random() % 2 == 0) {
                cuts.push_back(cut);
            }
        }
        const auto in_bytes = [&](std::string_view piece) {
            // A piece may be a separator stored outside the bytes. The built-in <= gives no
            // dependable answer for pointers into unrelated objects, while std::less_equal
            // guarantees a total order.
            const std::less_equal<const char*> not_after;
            return not_after(bytes.data(), piece.data()) &&
                   not_after(piece.data() + piece.size(), bytes.data() + bytes.size());
        };
        for (const auto& [threshold, line_count] : parameters) {
            const std::string expected = quilmere::text::encode_text(
                quilmere::text::format_stanzas(text, threshold, line_count), "\n");
            quilmere::text::StanzaEmitter emitter(threshold, line_count);
            std::string actual;
            bool lines_are_views = true;
            std::size_t start = 0;
            const auto add = [&](std::string_view piece) {
                // Separators are recognised by content and may live anywhere; all other pieces
                // must lie inside the bytes. The flag stays false after one failure, so a later
                // good piece cannot hide it.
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
        // Dropping blank lines takes neither threshold nor line count, so one check per text is
        // enough, outside the parameter loop.
        std::string kept;
        quilmere::text::emit_non_blank_lines_utf8(bytes, [&](std::string_view piece) {
            EXPECT_TRUE(piece == "\n" || in_bytes(piece));
            kept += piece;
        });
        ASSERT_EQ(kept, quilmere::text::encode_text(quilmere::text::drop_blank_lines(text), "\n"));
    }
}

// Code points from 0x10000 up become a surrogate pair: U+1F3B5 leaves 0xF3B5, whose upper bits
// give 0xD83C and whose low ten bits give 0xDFB5. Smaller values, surrogates included, are copied
// as one unit.
std::u16string to_utf16(std::u32string_view text) {
    std::u16string units;
    for (const char32_t c : text) {
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// The UTF-16 path, which the window uses, must give the UTF-16 form of what the UTF-32 path
// gives, lone surrogates passing through as ordinary characters.
TEST(StanzaEmitter, Utf16GivesTheSameOutput) {
    std::mt19937 random(22);
    const WideInt parameters[][2] = {{210, 2}, {50, 3}, {0, 1}, {-6000, 4}, {1000000, 1000000}};
    for (int round = 0; round < 2000; ++round) {
        std::u32string text = random_lyrics(random);
        if (round % 4 == 0 && !text.empty()) {
            // The emptiness check above keeps the remainder from dividing by zero. Inserting
            // before the conversion to UTF-16 means the surrogate cannot split a pair, and no
            // unpaired high surrogate can precede it, so it stays lone.
            text.insert(random() % text.size(), 1, char32_t{0xDC01});  // a lone low surrogate
        }
        const std::u16string units = to_utf16(text);
        for (const auto& [threshold, line_count] : parameters) {
            std::u16string actual;
            // Each parameter pair gets a fresh emitter that takes the text in one part, and only
            // the joined output is compared.
            quilmere::text::StanzaEmitter(threshold, line_count)
                .add_utf16(units, [&](std::u16string_view piece) { actual += piece; });
            ASSERT_EQ(actual, to_utf16(quilmere::text::format_stanzas(text, threshold, line_count)))
                << "threshold " << static_cast<long long>(threshold) << ", interval "
                << static_cast<long long>(line_count);
        }
    }
}

TEST(StanzaEmitter, EmptyPartsChangeNothing) {
    const std::u32string text = U"[00:00:01]a\n[00:05:00]b\nc\n";
    quilmere::text::StanzaEmitter emitter(210, 2);
    std::u32string out;
    const auto add = [&out](std::u32string_view piece) { out += piece; };
    emitter.add(U"", add);
    // The first 12 characters are "[00:00:01]a\n", so the cut falls just after a break. Empty
    // parts come both before any text and between two parts, where the emitter already has a line
    // behind it.
    emitter.add(std::u32string_view(text).substr(0, 12), add);
    emitter.add(U"", add);
    emitter.add(std::u32string_view(text).substr(12), add);
    // A blank line parts the two tagged lines, "c" follows "b" directly, and the break that ends
    // the input does not appear in the output.
    EXPECT_TRUE(out == U"[00:00:01]a\n\n[00:05:00]b\nc");
}

}  // namespace
