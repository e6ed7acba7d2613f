#pragma once

// Internal to the text core. Checks UTF-8 sixteen bytes at a time where the processor has SSE2
// and the build has not turned those paths off (sse2_paths.h). Lyric files mix short ASCII
// runs with short runs of three-byte kana and ideographs, which a byte by byte check pays for
// with a mispredicted branch at every change; here a block of sixteen bytes costs the same
// whatever it holds.

#include <cstddef>

#include "text/sse2_paths.h"

namespace quilmere::text::detail {

#ifdef QUILMERE_SSE2_PATHS

// Unsigned x >= value, byte by byte.
inline __m128i at_least(__m128i x, unsigned char value) {
    return _mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(static_cast<char>(value))), x);
}

inline __m128i equal(__m128i x, unsigned char value) {
    return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(value)));
}

// Signed comparisons, used only where the byte is a continuation byte (0x80 to 0xBF) whenever
// the answer matters.
inline __m128i below(__m128i x, unsigned char value) {
    return _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(value)));
}

inline __m128i above(__m128i x, unsigned char value) {
    return _mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(value)));
}

// How many bytes from the front of `bytes`, which must start a sequence, are well-formed UTF-8;
// always a whole number of sequences. Stops before the first block of sixteen that holds a
// fault and before a sequence that the last whole block leaves open, for the byte by byte check
// to take over there.
inline std::size_t well_formed_blocks(const unsigned char* bytes, std::size_t size) {
    __m128i previous = _mm_setzero_si128();
    std::size_t i = 0;
    for (; size - i >= 16; i += 16) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (_mm_movemask_epi8(_mm_or_si128(current, previous)) == 0) {
            continue;  // ASCII after ASCII
        }
        // The bytes one, two and three places before each byte.
        const __m128i before1 =
            _mm_or_si128(_mm_slli_si128(current, 1), _mm_srli_si128(previous, 15));
        const __m128i before2 =
            _mm_or_si128(_mm_slli_si128(current, 2), _mm_srli_si128(previous, 14));
        const __m128i before3 =
            _mm_or_si128(_mm_slli_si128(current, 3), _mm_srli_si128(previous, 13));
        // A byte must be a continuation byte exactly when a lead byte before it asks for one.
        const __m128i wanted =
            _mm_or_si128(at_least(before1, 0xC0),
                         _mm_or_si128(at_least(before2, 0xE0), at_least(before3, 0xF0)));
        const __m128i continuation = below(current, 0xC0);  // 0x80 to 0xBF, as signed bytes
        __m128i fault = _mm_xor_si128(wanted, continuation);
        // Bytes that never occur: C0, C1 (overlong) and F5 to FF (beyond U+10FFFF).
        fault = _mm_or_si128(
            fault, equal(_mm_and_si128(current, _mm_set1_epi8(static_cast<char>(0xFE))), 0xC0));
        fault = _mm_or_si128(fault, at_least(current, 0xF5));
        // Second bytes that make an overlong form, a surrogate or a value above U+10FFFF.
        fault = _mm_or_si128(fault, _mm_and_si128(equal(before1, 0xE0), below(current, 0xA0)));
        fault = _mm_or_si128(fault, _mm_and_si128(equal(before1, 0xED), above(current, 0x9F)));
        fault = _mm_or_si128(fault, _mm_and_si128(equal(before1, 0xF0), below(current, 0x90)));
        fault = _mm_or_si128(fault, _mm_and_si128(equal(before1, 0xF4), above(current, 0x8F)));
        if (_mm_movemask_epi8(fault) != 0) {
            break;
        }
        previous = current;
    }
    // Back to the start of a sequence that the checked blocks leave open, if any.
    std::size_t start = i;
    while (start > 0 && i - start < 3 && (bytes[start - 1] & 0xC0) == 0x80) {
        --start;
    }
    if (start > 0 && bytes[start - 1] >= 0xC0) {
        const unsigned char lead = bytes[start - 1];
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (start - 1 + length > i) {
            return start - 1;
        }
    }
    return i;
}

#endif

}  // namespace quilmere::text::detail
