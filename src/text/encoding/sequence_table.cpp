#include "text/encoding/sequence_table.h"

#include <unicode/ucnv.h>

#include "text/encoding/control_codes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace quilmere::text {

namespace {

bool is_code_point(char32_t c) {
    return c < 0x110000;
}

// A single byte that ICU reads as a C1 control or a private-use character is one that the
// encoding leaves undefined (as EUC-JP's 0x80 to 0x8D were in ICU's EUC-JP): it is refused.
bool is_undefined_single(unsigned byte, char32_t c) {
    return byte >= 0x80 && is_code_point(c) &&
           ((c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF));
}

char* put(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

#ifdef QUILMERE_SSE2_PATHS
// Writes sixteen ASCII bytes (and whatever follows them in the block) to the output.
void put_block(char16_t* out, __m128i block) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
}

void put_block(char* out, __m128i block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
}
#endif

char16_t* put(char16_t* out, char32_t c) {
    if (c < 0x10000) {
        *out++ = static_cast<char16_t>(c);
    } else {
        *out++ = static_cast<char16_t>(0xD7C0 + (c >> 10));
        *out++ = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
    return out;
}

}  // namespace

char32_t SequenceTable::ask(UConverter* converter, const unsigned char* sequence,
                            std::size_t size) {
    UChar units[8];
    UChar* target = units;
    const char* source = reinterpret_cast<const char*>(sequence);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter);
    ucnv_toUnicode(converter, &target, units + 8, &source, source + size, nullptr, true, &status);
    if (status == U_TRUNCATED_CHAR_FOUND) {
        return size == 1 ? LEAD : UNKNOWN;
    }
    if (U_FAILURE(status)) {
        return INVALID;  // for a pair, the lead byte's fault, as in ICU
    }
    const std::ptrdiff_t count = target - units;
    if (count == 1 && !U16_IS_SURROGATE(units[0])) {
        return units[0];
    }
    if (count == 2 && U16_IS_LEAD(units[0]) && U16_IS_TRAIL(units[1])) {
        return U16_GET_SUPPLEMENTARY(units[0], units[1]);
    }
    return UNKNOWN;
}

const SequenceTable* SequenceTable::of(std::string_view converter_name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SequenceTable>, std::less<>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = tables.find(converter_name);
    if (found != tables.end()) {
        return found->second.get();
    }
    std::unique_ptr<SequenceTable> table(new SequenceTable());
    UErrorCode status = U_ZERO_ERROR;
    const std::string name(converter_name);
    UConverter* converter = ucnv_open(name.c_str(), &status);
    if (U_SUCCESS(status)) {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    if (U_FAILURE(status) ||
        !table->fill(converter, converter_name == detail::ROTATED_CONTROLS_CONVERTER)) {
        table.reset();
    }
    ucnv_close(converter);
    return tables.emplace(name, std::move(table)).first->second.get();
}

bool SequenceTable::fill(UConverter* converter, bool rotated_controls) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto sequence = static_cast<unsigned char>(byte);
        char32_t& single = singles_[byte];
        single = ask(converter, &sequence, 1);
        if (rotated_controls && single < 0x80) {
            single = detail::unrotate_control(static_cast<char16_t>(single));
        }
        if (byte < 0x80 && single != byte) {
            return false;
        }
        if (is_undefined_single(byte, single)) {
            single = INVALID;
        }
        if (is_code_point(single) && single >= 0x10000) {
            single = UNKNOWN;  // two units from one byte: more than decode() makes room for
        }
        if (single != LEAD) {
            continue;
        }
        auto pairs = std::make_unique<Row>();
        for (unsigned trail = 0; trail < 256; ++trail) {
            const unsigned char pair[2] = {sequence, static_cast<unsigned char>(trail)};
            (*pairs)[trail] = ask(converter, pair, 2);
        }
        pairs_[byte] = std::move(pairs);
    }
    return true;
}

SequenceTable::Result SequenceTable::decode(std::string_view bytes, std::u16string& text) const {
    return decode_to<detail::FASTEST_PATH>(bytes, text);
}

SequenceTable::Result SequenceTable::decode(std::string_view bytes, std::string& text) const {
    return decode_to<detail::FASTEST_PATH>(bytes, text);
}

template <class Text>
SequenceTable::Result SequenceTable::decode_on(std::string_view bytes, Text& text,
                                               detail::Path path) const {
#ifdef QUILMERE_SSE2_PATHS
    if (path == detail::Path::sse2) {
        return decode_to<detail::Path::sse2>(bytes, text);
    }
#endif
    static_cast<void>(path);
    return decode_to<detail::Path::portable>(bytes, text);
}

SequenceTable::Result SequenceTable::decode(std::string_view bytes, std::u16string& text,
                                            detail::Path path) const {
    return decode_on(bytes, text, path);
}

SequenceTable::Result SequenceTable::decode(std::string_view bytes, std::string& text,
                                            detail::Path path) const {
    return decode_on(bytes, text, path);
}

template <detail::Path path, class Text>
SequenceTable::Result SequenceTable::decode_to(std::string_view bytes, Text& text) const {
    // Room for the most a byte can give: a unit in UTF-16, three bytes in UTF-8.
    constexpr std::size_t MOST = sizeof(typename Text::value_type) == 1 ? 3 : 1;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    const std::size_t old_size = text.size();
    text.resize(old_size + size * MOST);
    auto* const begin = text.data() + old_size;
    auto* out = begin;
    Result result;
    std::size_t i = 0;
    while (i < size) {
        // An ASCII run (tags, digits, spaces) sixteen bytes at a time, up to its first other
        // byte: one branch per run, not one per byte. Writing all sixteen is safe, as the text
        // has room for the most that every byte could give.
#ifdef QUILMERE_SSE2_PATHS
        while (path == detail::Path::sse2 && size - i >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            put_block(out, block);
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
            const std::size_t ascii =
                high == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(high));
            out += ascii;
            i += ascii;
            if (ascii < 16) {
                break;
            }
        }
#endif
        while (i < size && in[i] < 0x80) {
            *out++ = static_cast<typename Text::value_type>(in[i++]);
        }
        // A run of other bytes: kana and ideographs.
        bool stop = false;
        while (i < size && in[i] >= 0x80) {
            const unsigned char byte = in[i];
            const char32_t single = singles_[byte];
            if (is_code_point(single)) {
                out = put(out, single);
                ++i;
                continue;
            }
            if (single == LEAD && i + 1 < size) {
                const char32_t pair = (*pairs_[byte])[in[i + 1]];
                if (is_code_point(pair)) {
                    out = put(out, pair);
                    i += 2;
                    continue;
                }
                if (pair >= DOUBLE && pair < DOUBLE + doubles_.size()) {
                    // Two code points from two bytes: within the room made above.
                    const std::array<char32_t, 2>& both = doubles_[pair - DOUBLE];
                    out = put(put(out, both[0]), both[1]);
                    i += 2;
                    continue;
                }
                if (pair == THIRD || pair == FOURTH) {
                    // At most two units (four bytes of UTF-8) from three or four bytes.
                    const std::size_t length = pair == THIRD ? 3 : 4;
                    const char32_t c = longer(in + i, size - i, pair);
                    if (is_code_point(c)) {
                        out = put(out, c);
                        i += length;
                        continue;
                    }
                    result.cut = c == LEAD;
                    result.fault = c == INVALID;
                } else {
                    result.fault = pair == INVALID;
                }
            } else {
                result.cut = single == LEAD;
                result.fault = single == INVALID;
            }
            stop = true;
            break;
        }
        if (stop) {
            break;
        }
    }
    text.resize(old_size + static_cast<std::size_t>(out - begin));
    result.taken = i;
    return result;
}

}  // namespace quilmere::text
