#include "text/encoding/strict_decoder.h"

#include <unicode/ucnv.h>

#include "text/encoding/carriage_returns.h"
#include "text/encoding/control_codes.h"
#include "text/encoding/utf8_append.h"

#include <algorithm>
#include <atomic>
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

}  // namespace

namespace {

// Leaves out a U+FEFF that starts text[start, ...).
void drop_signature(std::u16string& text, std::size_t start) {
    if (text[start] == u'\uFEFF') {
        text.erase(start, 1);
    }
}

void drop_signature(std::string& text, std::size_t start) {
    if (text.compare(start, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(start, 3);
    }
}

}  // namespace

StrictDecoder::StrictDecoder(Encoding encoding)
    : unit_(unit_size(encoding)),
      big_endian_(is_big_endian(encoding)),
      rotated_controls_(encoding_info(encoding).converter == detail::ROTATED_CONTROLS_CONVERTER),
      // UTF-16's and UTF-32's byte-order mark is the encoding's signature, not text; UTF-8's
      // U+FEFF is kept as the file's own, like any other character.
      signature_pending_(unit_ > 1) {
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
            table_ = SequenceTable::of(encoding_info(encoding).converter);
            break;
        case Encoding::euc_jp:
        case Encoding::gb18030:
        case Encoding::big5:
        case Encoding::cp949:
            // Read by the standard's table alone.
            table_ = SequenceTable::standard(encoding);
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
    const bool ok = table_ ? convert_by_table(bytes, text) : convert_by_icu(bytes, last, text);
    if (signature_pending_ && text.size() > start) {
        signature_pending_ = false;
        drop_signature(text, start);
    }
    fold_carriage_returns(text, start, after_cr_);
    return ok;
}

template <class Text>
bool StrictDecoder::convert_by_table(std::string_view bytes, Text& text) {
    while (true) {
        const SequenceTable::Result result = table_->decode(bytes, text);
        consumed_ += result.taken;
        bytes.remove_prefix(result.taken);
        // A line ends in a break, which ends any sequence: only the bytes after the last line
        // can end inside one.
        if (result.fault || result.cut) {
            failed_ = true;
            error_offset_ = consumed_;
            return false;
        }
        if (bytes.empty()) {
            return true;
        }
        // A sequence the table leaves to the converter: it is given that one alone, a byte at
        // a time until it gives its text, so that the table judges every byte after it.
        const std::size_t before = text.size();
        std::size_t given = 0;
        while (text.size() == before) {
            if (given == bytes.size()) {
                failed_ = true;
                error_offset_ = consumed_ - given;
                return false;
            }
            if (!convert_by_icu(bytes.substr(given++, 1), false, text)) {
                return false;
            }
        }
        bytes.remove_prefix(given);
    }
}

template <class Text>
bool StrictDecoder::convert_by_icu(std::string_view bytes, bool last, Text& text) {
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
