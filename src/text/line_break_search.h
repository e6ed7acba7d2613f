#pragma once

// Finding where a line ends, four code points at a time where the processor has SSE2 (every
// x86-64 one): the formatter looks for nothing else in the middle of a line.

#include <cstddef>
#include <string_view>

#include "text/line_rules.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUILMERE_LINE_BREAK_SEARCH_SSE2 1
#endif

namespace quilmere::text::detail {

// Position of the first line break at or after `from`, or the size of the text.
inline std::size_t find_line_break(std::u32string_view text, std::size_t from) {
    std::size_t i = from;
    const std::size_t size = text.size();
#ifdef QUILMERE_LINE_BREAK_SEARCH_SSE2
    // Candidates: everything below U+001F (the breaks there are LF, VT, FF, CR, FS, GS and RS),
    // NEL and the line and paragraph separators; a block with one is looked at closely.
    const __m128i below = _mm_set1_epi32(0x1F);
    const __m128i next_line = _mm_set1_epi32(0x85);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i separators = _mm_set1_epi32(0x2029);  // U+2028 with its last bit set
    for (; size - i >= 4; i += 4) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // A signed comparison: a value above 0x7FFFFFFF, no code point, is a candidate too,
        // and the close look rejects it.
        const __m128i candidate =
            _mm_or_si128(_mm_cmplt_epi32(block, below),
                         _mm_or_si128(_mm_cmpeq_epi32(block, next_line),
                                      _mm_cmpeq_epi32(_mm_or_si128(block, one), separators)));
        if (_mm_movemask_epi8(candidate) == 0) {
            continue;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            if (is_line_break(text[i + k])) {
                return i + k;
            }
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

}  // namespace quilmere::text::detail
