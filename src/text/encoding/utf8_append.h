#pragma once

#include <bit>
#include <string>
#include <string_view>

#include "text/sse2_paths.h"

namespace quilmere::text::detail {

// Appends UTF-16 that holds no lone surrogate as UTF-8, by the path named.
template <Path path>
inline void append_utf8(std::u16string_view units, std::string& out) {
    const std::size_t old_size = out.size();
    out.resize(old_size + units.size() * 3);  // at most three bytes per unit
    char* p = out.data() + old_size;
    const std::size_t size = units.size();
    for (std::size_t i = 0; i < size; ++i) {
        // An ASCII run (tags, digits, spaces) eight units at a time, up to its first other unit;
        // all eight are written, as the text has room for three bytes per unit.
#ifdef QUILMERE_SSE2_PATHS
        while (path == Path::sse2 && size - i >= 8) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + i));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(block, block));
            const __m128i high = _mm_and_si128(block, _mm_set1_epi16(static_cast<short>(0xFF80)));
            const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(
                                       _mm_cmpeq_epi16(high, _mm_setzero_si128()))) ^
                                   0xFFFFu;
            const std::size_t ascii =
                other == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(other)) / 2;
            p += ascii;
            i += ascii;
            if (ascii < 8) {
                break;
            }
        }
        if (i == size) {
            break;
        }
#endif
        const char32_t unit = units[i];
        if (unit < 0x80) {
            *p++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *p++ = static_cast<char>(0xC0 | (unit >> 6));
            *p++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            const char32_t c = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xE0 | (unit >> 12));
            *p++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// The same by the path named at run time (for tests; the decoder takes the fastest the build
// has).
void append_utf8(std::u16string_view units, std::string& out, Path path);

}  // namespace quilmere::text::detail
