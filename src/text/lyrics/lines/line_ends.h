#pragma once

// Internal to the text core. Where a line ends and where its content ends, in UTF-16 text and in
// UTF-8 text that has been checked to be well-formed. The formatter looks at nothing else in the
// middle of a line, so the search for the end goes eight code units (or sixteen bytes) at a time
// where the processor has SSE2 and the build has not turned those paths off (sse2_paths.h).

#include <bit>
#include <cstddef>
#include <string_view>

#include "text/lyrics/lines/line_rules.h"
#include "text/lyrics/tags/code_point_readers.h"
#include "text/sse2_paths.h"

namespace quilmere::text::detail {

// Position of the first line break at or after `from`, or the size of the text. Every line
// break is a single UTF-16 unit, and no surrogate is one.
template <Path path = FASTEST_PATH>
inline std::size_t find_line_break(std::u16string_view text, std::size_t from) {
    std::size_t i = from;
    const std::size_t size = text.size();
#ifdef QUILMERE_SSE2_PATHS
    // Candidates: everything below U+001F (the breaks there are LF, VT, FF, CR, FS, GS and RS),
    // NEL and the line and paragraph separators; a block with one is looked at closely.
    const __m128i below = _mm_set1_epi16(0x1F);
    const __m128i next_line = _mm_set1_epi16(0x85);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i separators = _mm_set1_epi16(0x2029);  // U+2028 with its last bit set
    for (; path == Path::sse2 && size - i >= 8; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // A signed comparison: units with the top bit set are candidates too, and the close
        // look rejects them.
        const __m128i candidate =
            _mm_or_si128(_mm_cmplt_epi16(block, below),
                         _mm_or_si128(_mm_cmpeq_epi16(block, next_line),
                                      _mm_cmpeq_epi16(_mm_or_si128(block, one), separators)));
        // Two mask bits a unit; only the candidates are looked at, in order.
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(candidate)); mask != 0;
             mask &= mask - 1) {
            const std::size_t k = static_cast<std::size_t>(std::countr_zero(mask)) / 2;
            if (is_line_break(text[i + k])) {
                return i + k;
            }
            mask &= mask - 1;  // the unit's second bit
        }
    }
#endif
    for (; i < size; ++i) {
        if (is_line_break(text[i])) {
            return i;
        }
    }
    return size;
}

// Whether a line break starts at byte `i`: one of the ASCII breaks, or NEL (C2 85), LINE
// SEPARATOR (E2 80 A8) or PARAGRAPH SEPARATOR (E2 80 A9).
inline bool line_break_at(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return is_line_break(lead);
    }
    if (lead == 0xC2) {
        return byte(1) == 0x85;
    }
    return lead == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9);
}

// Byte offset of the first line break at or after `from`, or the size of the text.
template <Path path = FASTEST_PATH>
inline std::size_t find_line_break(std::string_view text, std::size_t from) {
    std::size_t i = from;
    const std::size_t size = text.size();
#ifdef QUILMERE_SSE2_PATHS
    // Candidates: bytes up to 0x1E and the lead bytes C2 and E2.
    const __m128i highest_control = _mm_set1_epi8(0x1E);
    const __m128i c2 = _mm_set1_epi8(static_cast<char>(0xC2));
    const __m128i e2 = _mm_set1_epi8(static_cast<char>(0xE2));
    for (; path == Path::sse2 && size - i >= 16; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i candidate =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(block, highest_control), block),
                         _mm_or_si128(_mm_cmpeq_epi8(block, c2), _mm_cmpeq_epi8(block, e2)));
        // Only the candidates are looked at, in order.
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(candidate)); mask != 0;
             mask &= mask - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(mask));
            if (line_break_at(text, i + k)) {
                return i + k;
            }
        }
    }
#endif
    for (; i < size; ++i) {
        if (line_break_at(text, i)) {
            return i;
        }
    }
    return size;
}

// Length of the line break at `i`; CR LF counts as one break.
inline std::size_t line_break_length(std::u16string_view text, std::size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

inline std::size_t line_break_length(std::string_view text, std::size_t i) {
    switch (static_cast<unsigned char>(text[i])) {
        case '\r':
            return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        case 0xC2:
            return 2;
        case 0xE2:
            return 3;
        default:
            return 1;
    }
}

// End of text[start, end) without its trailing white space. Every white-space character is a
// single UTF-16 code unit.
inline std::size_t trim_end(std::u16string_view text, std::size_t start, std::size_t end) {
    while (end > start && is_white_space(text[end - 1])) {
        --end;
    }
    return end;
}

inline std::size_t trim_end(std::string_view text, std::size_t start, std::size_t end) {
    const Utf8Reader reader{text};
    while (end > start) {
        // The code point that ends at `end` starts after at most three continuation bytes.
        std::size_t lead = end - 1;
        while (lead > start && end - lead < 4 &&
               (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) {
            --lead;
        }
        std::size_t pos = lead;
        char32_t c = 0;
        reader.next(pos, c);
        if (pos != end || !is_white_space(c)) {
            break;
        }
        end = lead;
    }
    return end;
}

}  // namespace quilmere::text::detail
