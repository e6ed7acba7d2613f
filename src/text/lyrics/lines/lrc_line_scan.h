#pragma once

// Internal to the text core. The LRC form's reading of one line: what is kept of it, its kind, its
// first tag and the end it gives itself. Shared by the formatter, the pause measures and the
// expansion of repeat lines, so that all of them read every line alike.

#include <bit>
#include <cstddef>
#include <optional>
#include <string_view>

#include "text/lyrics/lines/line_ends.h"
#include "text/lyrics/lines/line_scan.h"
#include "text/lyrics/tags/lrc_tag_matcher.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/sse2_paths.h"

namespace quilmere::text::detail {

inline constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;

template <class Text>
struct LrcLineFacts {
    Text kept;  // the line without trailing white space; empty when blank
    LineKind kind = LineKind::lyric;
    std::optional<Milliseconds> first;  // the first tag, of either shape
    // The last tag when some text stands before it: the end the line gives itself.
    std::optional<Milliseconds> end;
    // Where that last tag lies in `kept` when nothing but white space follows it, for the
    // empty timed line that timed breaks add; both 0 otherwise.
    std::size_t closing_start = 0;
    std::size_t closing_end = 0;
};

// Whether the code point at `pos` is white space or a byte-order mark, which counts as white
// space for a line's kind and end; `next` is set past it.
template <class Reader>
bool is_space_or_mark(const Reader& reader, std::size_t pos, std::size_t& next) {
    char32_t c = 0;
    next = pos;
    return reader.next(next, c) && (c == BYTE_ORDER_MARK || is_white_space(c));
}

// End of text[start, end) without its trailing white space and byte-order marks.
inline std::size_t trim_end_and_marks(std::u16string_view text, std::size_t start,
                                      std::size_t end) {
    while (end > start && (is_white_space(text[end - 1]) || text[end - 1] == BYTE_ORDER_MARK)) {
        --end;
    }
    return end;
}

inline std::size_t trim_end_and_marks(std::string_view text, std::size_t start, std::size_t end) {
    // The usual end, ASCII that is no white space, without decoding anything.
    if (end > start && static_cast<unsigned char>(text[end - 1]) > 0x20 &&
        static_cast<unsigned char>(text[end - 1]) < 0x80) {
        return end;
    }
    for (;;) {
        end = trim_end(text, start, end);
        if (end - start >= 3 && text.substr(end - 3, 3) == "\xEF\xBB\xBF") {
            end -= 3;
        } else {
            return end;
        }
    }
}

// Whether text[start, end) ends in a byte-order mark: where it does not, a line end already
// without its white space is also without its marks.
inline bool ends_in_mark(std::u16string_view text, std::size_t start, std::size_t end) {
    return end > start && text[end - 1] == BYTE_ORDER_MARK;
}

inline bool ends_in_mark(std::string_view text, std::size_t start, std::size_t end) {
    return end - start >= 3 && text.substr(end - 3, 3) == "\xEF\xBB\xBF";
}

// match_lrc_tag with its usual shape read right in the line scan, where the match stays in
// registers: the call and the match handed back through memory cost more than the reading.
template <class Reader>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::optional<LrcTagMatch>
match_lrc_tag_in_line(const Reader& reader, std::size_t start) {
    if (const auto plain = match_plain_lrc_tag(reader.text, start)) {
        return plain;
    }
    return match_any_lrc_tag(reader, start);
}

// Position of the last "[" or "<" in text[from, to), or `to` when there is none. The middle of a
// lyric line that has only its start tag is all passed over here, sixteen bytes (or eight code
// units) at a time where the processor has SSE2 (sse2_paths.h), as in the search for line breaks;
// the block that holds the opening gives its place at once. The last block may reach back before
// `from`, never before the start of the text, and what lies before `from` is left out of it.
template <Path path = FASTEST_PATH, class Text>
std::size_t find_last_tag_opening(Text text, std::size_t from, std::size_t to) {
    std::size_t i = to;
#ifdef QUILMERE_SSE2_PATHS
    constexpr bool WIDE = sizeof(typename Text::value_type) == 2;
    constexpr std::size_t BLOCK = WIDE ? 8 : 16;
    constexpr std::size_t BITS_A_UNIT = WIDE ? 2 : 1;  // of the byte mask
    const __m128i square = WIDE ? _mm_set1_epi16('[') : _mm_set1_epi8('[');
    const __m128i angle = WIDE ? _mm_set1_epi16('<') : _mm_set1_epi8('<');
    while (path == Path::sse2 && i > from && i >= BLOCK) {
        const std::size_t block_start = i - BLOCK;
        const __m128i block =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + block_start));
        const __m128i found =
            WIDE ? _mm_or_si128(_mm_cmpeq_epi16(block, square), _mm_cmpeq_epi16(block, angle))
                 : _mm_or_si128(_mm_cmpeq_epi8(block, square), _mm_cmpeq_epi8(block, angle));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
        if (block_start < from) {
            mask &= ~0u << ((from - block_start) * BITS_A_UNIT);
        }
        if (mask != 0) {
            const auto highest = static_cast<std::size_t>(31 - std::countl_zero(mask));
            return block_start + highest / BITS_A_UNIT;
        }
        i = block_start;
    }
#endif
    while (i > from) {
        --i;
        if (opens_lrc_tag(text[i])) {
            return i;
        }
    }
    return to;
}

inline bool is_ascii_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Whether text[start, end) is "[key:value]": a key of ASCII letters or a single "#", and no "]"
// in the value. The caller knows that the line holds no tag.
template <class Text>
bool is_header_shape(Text text, std::size_t start, std::size_t end) {
    if (end - start < 3 || text[start] != '[' || text[end - 1] != ']') {
        return false;
    }
    std::size_t pos = start + 1;
    if (text[pos] == '#') {
        ++pos;
    } else {
        while (pos < end && is_ascii_letter(static_cast<char32_t>(text[pos]))) {
            ++pos;
        }
        if (pos == start + 1) {
            return false;
        }
    }
    if (pos >= end - 1 || text[pos] != ':') {
        return false;
    }
    for (++pos; pos < end - 1; ++pos) {
        if (text[pos] == ']') {
            return false;
        }
    }
    return true;
}

// Reads the line that starts at `pos` and moves `pos` past the break that ends it. As in the
// standard form, the middle of a lyric line is passed over: the tags and white space at its start
// are read up to the first text, and its last tag is looked for from the end back to that text.
template <class Text>
#if defined(__GNUC__)
__attribute__((flatten))
#endif
LrcLineFacts<Text>
scan_lrc_line(Text text, std::size_t& pos) {
    const auto reader = reader_for(text);
    const std::size_t start = pos;
    const std::size_t end = find_line_break(text, start);
    const std::size_t content_end = trim_end(text, start, end);
    pos = end < text.size() ? end + line_break_length(text, end) : end;
    LrcLineFacts<Text> facts;
    facts.kept = text.substr(start, content_end - start);
    if (content_end == start) {
        return facts;
    }
    const std::size_t bare_end = ends_in_mark(text, start, content_end)
                                     ? trim_end_and_marks(text, start, content_end)
                                     : content_end;

    // The start: white space and marks, then tags and white space up to the first text.
    std::size_t i = start;
    std::size_t next = 0;
    while (i < bare_end && is_space_or_mark(reader, i, next)) {
        i = next;
    }
    const std::size_t lead = i;
    std::size_t side_by_side = 0;  // "[...]" tags that open the line with nothing between them
    bool still_side_by_side = true;
    std::size_t tags = 0;
    std::size_t text_start = bare_end;
    while (i < bare_end) {
        if (opens_lrc_tag(text[i])) {
            if (const auto match = match_lrc_tag_in_line(reader, i)) {
                if (!facts.first) {
                    facts.first = match->value;
                }
                if (text[i] == '[' && still_side_by_side) {
                    ++side_by_side;
                } else {
                    still_side_by_side = false;
                }
                ++tags;
                i = match->end;
                continue;
            }
        }
        if (!is_space_or_mark(reader, i, next)) {
            text_start = i;
            break;
        }
        still_side_by_side = false;
        i = next;
    }

    if (side_by_side >= 2) {
        facts.kind = LineKind::repeat;
        return facts;
    }
    if (text_start == bare_end) {
        // Tags and white space only: no text stands before any tag, so the end is unknown.
        if (tags == 1 && side_by_side == 1) {
            facts.kind = LineKind::empty_timed;
        }
        return facts;
    }
    if (!facts.first) {
        for (std::size_t k = text_start; k < bare_end; ++k) {
            if (opens_lrc_tag(text[k])) {
                if (const auto match = match_lrc_tag_in_line(reader, k)) {
                    facts.first = match->value;
                    break;
                }
            }
        }
        if (!facts.first) {
            if (is_header_shape(text, lead, bare_end)) {
                facts.kind = LineKind::header;
            }
            return facts;
        }
    }
    // The last tag that text stands before; a tag at text_start is impossible, as text is no tag.
    for (std::size_t k = bare_end;;) {
        const std::size_t found = find_last_tag_opening(text, text_start + 1, k);
        if (found == k) {
            break;
        }
        k = found;
        if (const auto match = match_lrc_tag_in_line(reader, k)) {
            facts.end = match->value;
            if (match->end == bare_end) {
                facts.closing_start = k - start;
                facts.closing_end = match->end - start;
            }
            break;
        }
    }
    return facts;
}

}  // namespace quilmere::text::detail
