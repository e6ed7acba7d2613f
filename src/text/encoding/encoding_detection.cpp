#include "text/encoding/encoding_detection.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <array>
#include <memory>

#include "text/encoding/file_codec.h"
#include "text/encoding/strict_decoder.h"

namespace quilmere::text {

namespace {

// The detector judges by the first this many bytes (without the tags): enough for any lyric
// file, and it keeps a huge file from costing more than its strict conversions do.
constexpr std::size_t DETECTOR_SAMPLE = 1024 * 1024;

// ICU's recognizers of multi-byte encodings give this much to any text that is merely valid in
// theirs, however little of it there is; only more than this is a judgement.
constexpr std::int32_t MERE_VALIDITY = 10;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the time tag that starts at `i`, or 0 when none does.
std::size_t tag_length(std::string_view bytes, std::size_t i) {
    const auto pair_at = [&](std::size_t k) {
        return k + 1 < bytes.size() && is_digit(bytes[k]) && is_digit(bytes[k + 1]);
    };
    const auto fixed_part_at = [&](std::size_t k) {
        return pair_at(k) && k + 8 < bytes.size() && bytes[k + 2] == ':' && pair_at(k + 3) &&
               bytes[k + 5] == ':' && pair_at(k + 6) && bytes[k + 8] == ']';
    };
    std::size_t k = i + 1;
    while (k < bytes.size() && is_digit(bytes[k])) {
        ++k;
    }
    if (k > i + 1 && k < bytes.size() && bytes[k] == '|' && fixed_part_at(k + 1)) {
        return k + 1 + 9 - i;
    }
    return fixed_part_at(i + 1) ? 10 : 0;
}

struct ByteOrderMark {
    std::string_view bytes;
    Encoding encoding;
};

// UTF-32 first: its little-endian mark begins with UTF-16's.
constexpr std::array<ByteOrderMark, 4> BYTE_ORDER_MARKS = {{
    {std::string_view("\xFF\xFE\0\0", 4), Encoding::utf32le},
    {std::string_view("\0\0\xFE\xFF", 4), Encoding::utf32be},
    {"\xFF\xFE", Encoding::utf16le},
    {"\xFE\xFF", Encoding::utf16be},
}};

// Names the detectors give beyond those the program takes (encoding_from_name). GB2312 and GBK
// are parts of GB18030; uchardet's UHC is CP949.
constexpr std::array<EncodingName, 4> DETECTOR_NAMES = {{
    {"windows-31j", Encoding::shift_jis},
    {"gb2312", Encoding::gb18030},
    {"gbk", Encoding::gb18030},
    {"uhc", Encoding::cp949},
}};

// Strict conversions that keep no text; UTF-8 only checked, which is faster still.
ConvertsWhole strict_conversion(std::string_view bytes) {
    return [bytes](Encoding encoding) {
        return encoding == Encoding::utf8 ? is_utf8(bytes) : is_valid_in(bytes, encoding);
    };
}

}  // namespace

std::string without_time_tags(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t bracket = bytes.find('[', i);
        if (bracket == std::string_view::npos) {
            out.append(bytes.substr(i));
            break;
        }
        out.append(bytes.substr(i, bracket - i));
        const std::size_t length = tag_length(bytes, bracket);
        if (length == 0) {
            out += '[';
            i = bracket + 1;
        } else {
            i = bracket + length;
        }
    }
    return out;
}

std::vector<std::string> detector_names(std::string_view bytes) {
    std::vector<std::string> names;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status),
                                                                              &ucsdet_close);
    if (U_FAILURE(status)) {
        return names;
    }
    ucsdet_setText(detector.get(), bytes.data(), static_cast<std::int32_t>(bytes.size()), &status);
    std::int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &status);
    for (std::int32_t k = 0; U_SUCCESS(status) && k < found; ++k) {
        if (ucsdet_getConfidence(matches[k], &status) > MERE_VALIDITY) {
            names.emplace_back(ucsdet_getName(matches[k], &status));
        }
    }
    return names;
}

std::optional<Encoding> encoding_from_charset(std::string_view charset) {
    if (const std::optional<Encoding> encoding = encoding_from_name(charset)) {
        return encoding;
    }
    return find_encoding_name(DETECTOR_NAMES, charset);
}

Detection choose_encoding(std::string_view bytes, std::vector<std::string> named) {
    return choose_encoding(std::move(named), strict_conversion(bytes));
}

Detection choose_encoding(std::vector<std::string> named, const ConvertsWhole& converts) {
    Detection result;
    std::vector<Encoding> candidates;
    for (const std::string& name : named) {
        const std::optional<Encoding> encoding = encoding_from_charset(name);
        if (encoding &&
            std::find(candidates.begin(), candidates.end(), *encoding) == candidates.end()) {
            candidates.push_back(*encoding);
        }
    }
    result.named = std::move(named);
    // The window is Japanese: CP932 goes first whenever the detector names it at all.
    const auto cp932 = std::find(candidates.begin(), candidates.end(), Encoding::shift_jis);
    if (cp932 != candidates.end()) {
        std::rotate(candidates.begin(), cp932, cp932 + 1);
    }
    for (const Encoding encoding : candidates) {
        if (converts(encoding)) {
            result.encoding = encoding;
            break;
        }
    }
    return result;
}

Detection detect_encoding(std::string_view bytes) {
    return detect_encoding(bytes, strict_conversion(bytes));
}

Detection detect_encoding(std::string_view bytes, const ConvertsWhole& converts) {
    if (converts(Encoding::utf8)) {
        // ISO-2022-JP is seven-bit and so valid UTF-8 too; its escape sequences tell it.
        if (bytes.find('\x1B') != std::string_view::npos) {
            Detection iso = choose_encoding(
                detector_names(without_time_tags(bytes.substr(0, DETECTOR_SAMPLE))), converts);
            if (iso.encoding == Encoding::iso_2022_jp) {
                return iso;
            }
        }
        Detection result;
        result.encoding = Encoding::utf8;
        result.certain = true;
        return result;
    }
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (bytes.starts_with(mark.bytes) && converts(mark.encoding)) {
            Detection result;
            result.encoding = mark.encoding;
            result.certain = true;
            return result;
        }
    }
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (bytes.starts_with(mark.bytes)) {
            // A mark over bytes that are not valid after it: nothing else is tried.
            Detection result;
            result.named.emplace_back(encoding_label(mark.encoding));
            return result;
        }
    }
    std::string sample = without_time_tags(bytes.substr(0, DETECTOR_SAMPLE));
    return choose_encoding(detector_names(sample), converts);
}

}  // namespace quilmere::text
