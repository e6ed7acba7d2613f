#include "text/strict_decoder.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace quilmere::text {

namespace {

// Bytes converted per call, so that a piece of any size needs only a small text buffer.
constexpr std::size_t STEP = 64 * 1024;

// Every CR LF and lone CR in text[from, end) becomes LF, in place. `after_cr` carries a CR at
// the very end over to the next call, whose first LF then belongs to it.
void fold_carriage_returns(std::u16string& text, std::size_t from, bool& after_cr) {
    char16_t* const units = text.data();
    const std::size_t size = text.size();
    std::size_t in = from;
    std::size_t out = from;
    while (in < size) {
        if (after_cr) {
            after_cr = false;
            if (units[in] == u'\n') {
                ++in;
                continue;
            }
        }
        const std::size_t cr =
            static_cast<std::size_t>(std::find(units + in, units + size, u'\r') - units);
        if (out != in) {
            std::memmove(units + out, units + in, (cr - in) * sizeof(char16_t));
        }
        out += cr - in;
        in = cr;
        if (in < size) {
            units[out++] = u'\n';
            ++in;
            after_cr = true;
        }
    }
    text.resize(out);
}

bool is_lead_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Appends UTF-16 that holds no lone surrogate as UTF-8.
void append_utf8(std::u16string_view units, std::string& out) {
    const std::size_t old_size = out.size();
    out.resize(old_size + units.size() * 3);  // at most three bytes per unit
    char* p = out.data() + old_size;
    for (std::size_t i = 0; i < units.size(); ++i) {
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

}  // namespace

StrictDecoder::StrictDecoder(Encoding encoding) {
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
}

StrictDecoder::~StrictDecoder() {
    ucnv_close(converter_);
}

bool StrictDecoder::feed(std::string_view bytes, std::u16string& text) {
    while (!failed_ && bytes.size() > STEP) {
        convert(bytes.substr(0, STEP), false, text);
        bytes.remove_prefix(STEP);
    }
    return convert(bytes, false, text);
}

bool StrictDecoder::finish(std::u16string& text) {
    return convert({}, true, text);
}

bool StrictDecoder::convert(std::string_view bytes, bool last, std::u16string& text) {
    if (failed_) {
        return false;
    }
    const std::size_t start = text.size();
    const char* source = bytes.data();
    const char* const source_end = source + bytes.size();
    UErrorCode status = U_ZERO_ERROR;
    do {
        // One unit per byte is the most any of these encodings gives; the rest is room for
        // what the converter holds from the last piece.
        const std::size_t used = text.size();
        text.resize(used + static_cast<std::size_t>(source_end - source) + 16);
        UChar* target = text.data() + used;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter_, &target, text.data() + text.size(), &source, source_end, nullptr,
                       last, &status);
        text.resize(static_cast<std::size_t>(target - text.data()));
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    const std::size_t taken = static_cast<std::size_t>(source - bytes.data());
    if (U_FAILURE(status)) {
        // The callback stopped just past the bad sequence, whose bytes the converter keeps.
        char bad[32];
        std::int8_t bad_size = sizeof bad;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter_, bad, &bad_size, &ignored);
        failed_ = true;
        error_offset_ = consumed_ + taken - static_cast<std::size_t>(std::max<int>(bad_size, 0));
    }
    consumed_ += taken;
    fold_carriage_returns(text, start, after_cr_);
    return !failed_;
}

bool StrictUtf8Decoder::feed(std::string_view bytes, std::string& text) {
    const bool ok = decoder_.feed(bytes, units_);
    move_to(text);
    return ok;
}

bool StrictUtf8Decoder::finish(std::string& text) {
    const bool ok = decoder_.finish(units_);
    move_to(text);
    return ok;
}

void StrictUtf8Decoder::move_to(std::string& text) {
    // A pair of surrogates may be split between two pieces: its first half waits.
    const bool split = !units_.empty() && is_lead_surrogate(units_.back());
    const std::size_t ready = units_.size() - (split ? 1 : 0);
    append_utf8(std::u16string_view(units_).substr(0, ready), text);
    units_.erase(0, ready);
}

DecodedText decode_as(std::string_view bytes, Encoding encoding) {
    DecodedText result;
    StrictDecoder decoder(encoding);
    result.text.reserve(bytes.size());
    if (!decoder.feed(bytes, result.text) || !decoder.finish(result.text)) {
        result.ok = false;
        result.error_offset = decoder.error_offset();
        result.text = std::u16string();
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
    return ok;
}

}  // namespace quilmere::text
