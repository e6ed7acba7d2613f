#include "text/encoding/strict_decoder.h"

#include <unicode/ucnv.h>

#include "text/encoding/carriage_returns.h"
#include "text/encoding/control_codes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace quilmere::text {

namespace {

// Bytes given to the decoder per piece when a whole input is decoded or only checked, so that
// no buffer grows ahead of the text.
constexpr std::size_t STEP = 64 * 1024;

// Bytes per code unit: 2 for UTF-16, 4 for UTF-32, 1 for the rest.
std::size_t unit_size(Encoding encoding) {
    switch (encoding) {
        case Encoding::utf16le:
        case Encoding::utf16be:
            return 2;
        case Encoding::utf32le:
        case Encoding::utf32be:
            return 4;
        default:
            return 1;
    }
}

bool is_big_endian(Encoding encoding) {
    return encoding == Encoding::utf16be || encoding == Encoding::utf32be;
}

bool is_lead_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

namespace detail {

template <Path path>
void append_utf8(std::u16string_view units, std::string& out) {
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
        } else if (is_lead_surrogate(static_cast<char16_t>(unit))) {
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

void append_utf8(std::u16string_view units, std::string& out, Path path) {
#ifdef QUILMERE_SSE2_PATHS
    if (path == Path::sse2) {
        append_utf8<Path::sse2>(units, out);
        return;
    }
#endif
    static_cast<void>(path);
    append_utf8<Path::portable>(units, out);
}

}  // namespace detail

StrictDecoder::StrictDecoder(Encoding encoding)
    : unit_(unit_size(encoding)),
      big_endian_(is_big_endian(encoding)),
      rotated_controls_(encoding_info(encoding).converter == detail::ROTATED_CONTROLS_CONVERTER) {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(encoding_info(encoding).converter.data(), &status);
    if (U_SUCCESS(status)) {
        ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
    }
    if (U_FAILURE(status)) {
        // The converters are built into ICU's data; only a lack of memory gets here.
        ucnv_close(converter_);
        throw std::bad_alloc();
    }
    switch (encoding) {
        case Encoding::shift_jis:
        case Encoding::euc_jp:
        case Encoding::gb18030:
        case Encoding::cp949:
            table_ = SequenceTable::of(encoding_info(encoding).converter);
            break;
        case Encoding::big5:
            // Read by the table alone; the converter only finds a lead byte cut off at the end.
            table_ = SequenceTable::big5();
            break;
        case Encoding::iso_2022_jp:
            iso_2022_jp_lines_.emplace();
            break;
        default:
            break;  // ICU's own Unicode converters are fast
    }
}

StrictDecoder::~StrictDecoder() {
    ucnv_close(converter_);
}

bool StrictDecoder::is_break_at(std::string_view bytes, std::size_t i) const {
    // The code unit's value sits in its last byte (big-endian) or its first, the others zero.
    const std::size_t value_at = big_endian_ ? i + unit_ - 1 : i;
    const char value = bytes[value_at];
    if (value != '\n' && value != '\r') {
        return false;
    }
    for (std::size_t k = i; k < i + unit_; ++k) {
        if (k != value_at && bytes[k] != '\0') {
            return false;
        }
    }
    return true;
}

std::size_t StrictDecoder::first_break_end(std::string_view bytes, std::size_t start) const {
    for (std::size_t i = start; i + unit_ <= bytes.size(); i += unit_) {
        if (is_break_at(bytes, i)) {
            return i + unit_;
        }
    }
    return std::string_view::npos;
}

std::size_t StrictDecoder::last_break_end(std::string_view bytes) const {
    std::size_t i = bytes.size() / unit_ * unit_;
    while (i > 0) {
        i -= unit_;
        if (is_break_at(bytes, i)) {
            return i + unit_;
        }
    }
    return 0;
}

bool StrictDecoder::feed(std::string_view bytes, std::u16string& text) {
    return feed_to(bytes, text);
}

bool StrictDecoder::feed(std::string_view bytes, std::string& text) {
    return feed_to(bytes, text);
}

bool StrictDecoder::finish(std::u16string& text) {
    return finish_to(text);
}

bool StrictDecoder::finish(std::string& text) {
    return finish_to(text);
}

template <class Text>
bool StrictDecoder::feed_to(std::string_view bytes, Text& text) {
    if (failed_) {
        return false;
    }
    // The converter is given whole lines only: at a line break no sequence is open, so that
    // it never holds bytes from one call for the next and always knows where a fault began.
    if (!carry_.empty()) {
        // The unit that continues the carried bytes starts where it keeps them whole.
        const std::size_t start = (unit_ - carry_.size() % unit_) % unit_;
        const std::size_t end = first_break_end(bytes, start);
        if (end == std::string_view::npos) {
            carry_.append(bytes);
            return true;
        }
        carry_.append(bytes.substr(0, end));
        bytes.remove_prefix(end);
        const std::string line = std::move(carry_);
        carry_.clear();
        if (!convert(line, false, text)) {
            return false;
        }
    }
    const std::size_t end = last_break_end(bytes);
    if (!convert(bytes.substr(0, end), false, text)) {
        return false;
    }
    carry_.assign(bytes.substr(end));
    return true;
}

template <class Text>
bool StrictDecoder::finish_to(Text& text) {
    if (failed_) {
        return false;
    }
    const std::string rest = std::move(carry_);
    carry_.clear();
    return convert(rest, true, text);
}

template <class Text>
bool StrictDecoder::convert(std::string_view bytes, bool last, Text& text) {
    if (failed_) {
        return false;
    }
    const std::size_t start = text.size();
    if (table_) {
        // The converter holds nothing between lines, so the table may take over there.
        const SequenceTable::Result result = table_->decode(bytes, text);
        consumed_ += result.taken;
        bytes.remove_prefix(result.taken);
        if (result.fault) {
            failed_ = true;
            error_offset_ = consumed_;
            fold_carriage_returns(text, start, after_cr_);
            return false;
        }
    }
    // A line break that ISO-2022-JP does not allow ends what the converter is given.
    std::size_t refused = std::string_view::npos;
    if (iso_2022_jp_lines_) {
        refused = iso_2022_jp_lines_->first_fault(bytes);
        bytes = bytes.substr(0, refused);
    }
    // The rest through the converter itself, into UTF-16.
    std::u16string& units = icu_units(text);
    const std::size_t icu_start = units.size();
    const char* source = bytes.data();
    const char* const source_end = source + bytes.size();
    UErrorCode status = U_ZERO_ERROR;
    do {
        // One unit per byte is the most any of these encodings gives; the rest is room for
        // what the converter holds from the last piece.
        const std::size_t used = units.size();
        units.resize(used + static_cast<std::size_t>(source_end - source) + 16);
        UChar* target = units.data() + used;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter_, &target, units.data() + units.size(), &source, source_end,
                       nullptr, last, &status);
        units.resize(static_cast<std::size_t>(target - units.data()));
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    const std::size_t taken = static_cast<std::size_t>(source - bytes.data());
    if (rotated_controls_) {
        for (std::size_t i = icu_start; i < units.size(); ++i) {
            units[i] = detail::unrotate_control(units[i]);
        }
    }
    if constexpr (std::is_same_v<Text, std::string>) {
        // Whole lines only, so no pair of surrogates is ever split here.
        detail::append_utf8<detail::FASTEST_PATH>(units, text);
        units.clear();
    }
    if (U_FAILURE(status)) {
        // The callback stopped just past the bad sequence (or before what the converter looked
        // at beyond it), whose bytes the converter keeps.
        char bad[32];
        std::int8_t bad_size = sizeof bad;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter_, bad, &bad_size, &ignored);
        failed_ = true;
        error_offset_ = consumed_ + taken - static_cast<std::size_t>(std::max<int>(bad_size, 0));
    } else if (refused != std::string_view::npos) {
        failed_ = true;
        error_offset_ = consumed_ + refused;
    }
    consumed_ += taken;
    fold_carriage_returns(text, start, after_cr_);
    return !failed_;
}

bool StrictUtf8Decoder::feed(std::string_view bytes, std::string& text) {
    return decoder_.feed(bytes, text);
}

bool StrictUtf8Decoder::finish(std::string& text) {
    return decoder_.finish(text);
}

namespace {

std::atomic<std::size_t> whole_decode_count{0};

}  // namespace

std::size_t whole_decodes() {
    return whole_decode_count.load();
}

DecodedText decode_as(std::string_view bytes, Encoding encoding) {
    DecodedText result;
    StrictDecoder decoder(encoding);
    // Room for the whole text (no byte of it touched yet), but given in pieces: the decoders
    // make room for a piece's text before they convert it, which for a fault early in a large
    // file would cost a buffer of the file's size.
    result.text.reserve(bytes.size() + STEP + 16);
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += STEP) {
        ok = decoder.feed(bytes.substr(at, STEP), result.text);
    }
    if (!ok || !decoder.finish(result.text)) {
        result.ok = false;
        result.error_offset = decoder.error_offset();
        result.text = std::u16string();
    } else {
        ++whole_decode_count;
    }
    return result;
}

bool is_valid_in(std::string_view bytes, Encoding encoding, std::size_t* error_offset) {
    StrictDecoder decoder(encoding);
    std::u16string scratch;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const std::size_t size = std::min(bytes.size(), STEP);
        ok = decoder.feed(bytes.substr(0, size), scratch);
        bytes.remove_prefix(size);
        scratch.clear();
    }
    ok = ok && decoder.finish(scratch);
    if (!ok && error_offset != nullptr) {
        *error_offset = decoder.error_offset();
    }
    if (ok) {
        ++whole_decode_count;
    }
    return ok;
}

}  // namespace quilmere::text
