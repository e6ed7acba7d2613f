#include "text/encoding/encoding_detection.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>

#include "text/encoding/file_codec.h"
#include "text/encoding/reading_fit.h"
#include "text/encoding/strict_decoder.h"

namespace quilmere::text {

namespace {

// The detector judges by the first this many bytes (without the tags): enough for any lyric
// file, and it keeps a huge file from costing more than its strict conversions do.
constexpr std::size_t DETECTOR_SAMPLE = 1024 * 1024;

// The start of the file whose readings are weighed (reading_fit): many lines of any lyric file.
constexpr std::size_t READING_SAMPLE = 16 * 1024;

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

// The encodings that read nearly any text of high bytes as something: each is a candidate
// whether the detector names it or not.
constexpr std::array<Encoding, 5> MULTI_BYTE = {
    Encoding::shift_jis, Encoding::euc_jp, Encoding::gb18030, Encoding::big5, Encoding::cp949,
};

// Confidences (0 to 100): a name from a detector that gives none, one not named at all, the
// least that sets one candidate apart and how far above the others it must be.
constexpr int CERTAIN = 100;
constexpr int NOT_NAMED = 0;
constexpr int CLEAR = 90;
constexpr int MARGIN = 20;

bool is_japanese(Encoding encoding) {
    return encoding == Encoding::shift_jis || encoding == Encoding::euc_jp;
}

// An encoding with the detector's confidence in it.
using Rated = std::pair<Encoding, int>;

// Strict conversions that keep no text; UTF-8 only checked, which is faster still.
ConvertsWhole strict_conversion(std::string_view bytes) {
    return [bytes](Encoding encoding) {
        return encoding == Encoding::utf8 ? is_utf8(bytes) : is_valid_in(bytes, encoding);
    };
}

// The bytes whose readings are weighed: the start of the file, up to a line break where it is
// cut, so that no character is.
std::string_view reading_sample(std::string_view bytes) {
    if (bytes.size() <= READING_SAMPLE) {
        return bytes;
    }
    const std::size_t end = bytes.substr(0, READING_SAMPLE).rfind('\n');
    return bytes.substr(0, end == std::string_view::npos ? READING_SAMPLE : end + 1);
}

// How well the sample's reading in the encoding fits its language; nothing when it has no
// reading there or no letters.
std::optional<double> fit_of(std::string_view sample, Encoding encoding) {
    StrictDecoder decoder(encoding);
    std::u16string text;
    if (!decoder.feed(sample, text) || !decoder.finish(text)) {
        return std::nullopt;
    }
    return reading_fit(text, encoding);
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
    for (DetectorMatch& match : detector_matches(bytes)) {
        names.push_back(std::move(match.name));
    }
    return names;
}

std::vector<DetectorMatch> detector_matches(std::string_view bytes) {
    std::vector<DetectorMatch> names;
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
        const std::int32_t confidence = ucsdet_getConfidence(matches[k], &status);
        if (confidence > MERE_VALIDITY) {
            names.push_back({ucsdet_getName(matches[k], &status), confidence});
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

Detection choose_encoding(std::string_view bytes, std::vector<std::string> named,
                          std::vector<int> confidences) {
    return choose_encoding(bytes, std::move(named), std::move(confidences),
                           strict_conversion(bytes));
}

Detection choose_encoding(std::string_view bytes, std::vector<std::string> named,
                          std::vector<int> confidences, const ConvertsWhole& converts) {
    Detection result;
    confidences.resize(named.size(), CERTAIN);
    // Each encoding once, with the detector's highest confidence in it.
    std::vector<Rated> rated;
    for (const Encoding encoding : MULTI_BYTE) {
        rated.emplace_back(encoding, NOT_NAMED);
    }
    for (std::size_t k = 0; k < named.size(); ++k) {
        const std::optional<Encoding> encoding = encoding_from_charset(named[k]);
        if (!encoding) {
            continue;
        }
        const auto found = std::find_if(rated.begin(), rated.end(), [&](const Rated& entry) {
            return entry.first == *encoding;
        });
        if (found == rated.end()) {
            rated.emplace_back(*encoding, confidences[k]);
        } else {
            found->second = std::max(found->second, confidences[k]);
        }
    }
    result.named = std::move(named);
    // Likeliest first; at equal confidence the Japanese encodings, then the order above.
    std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        return is_japanese(a.first) && !is_japanese(b.first);
    });
    const auto reads_whole = [&](const Rated& entry) { return converts(entry.first); };
    const auto best = std::find_if(rated.begin(), rated.end(), reads_whole);
    if (best == rated.end()) {
        return result;
    }
    const int confidence = best->second;
    // The candidates after the best that keep it from being set apart if they read whole: none
    // for a clear Japanese one, those within the margin for any other clear one, else all.
    auto rivals_end = rated.end();
    if (confidence >= CLEAR) {
        rivals_end = is_japanese(best->first)
                         ? std::next(best)
                         : std::find_if(std::next(best), rated.end(), [&](const Rated& entry) {
                               return confidence - entry.second >= MARGIN;
                           });
    }
    std::vector<Encoding> readers{best->first};
    for (auto entry = std::next(best); entry != rivals_end; ++entry) {
        if (reads_whole(*entry)) {
            readers.push_back(entry->first);
        }
    }
    if (readers.size() == 1 && confidence >= CLEAR && !is_japanese(best->first)) {
        // Set apart by the detector: the text must not read better in another that it named.
        const std::string_view sample = reading_sample(bytes);
        const std::optional<double> fit = fit_of(sample, best->first);
        std::vector<std::pair<Encoding, double>> fits;
        bool contradicted = false;
        for (auto entry = rated.begin(); fit && entry != rated.end(); ++entry) {
            if (entry != best && entry->second == NOT_NAMED) {
                continue;
            }
            const std::optional<double> other = entry == best ? fit : fit_of(sample, entry->first);
            if (other && (entry == best || reads_whole(*entry))) {
                fits.emplace_back(entry->first, *other);
                contradicted = contradicted || *other > *fit;
            }
        }
        if (contradicted) {
            std::stable_sort(fits.begin(), fits.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            for (const auto& [encoding, ignored] : fits) {
                result.candidates.push_back(encoding);
            }
            return result;
        }
    }
    if (readers.size() == 1) {
        if (confidence > NOT_NAMED) {
            result.encoding = best->first;
        }
        return result;
    }
    // None set apart: every candidate that reads whole is named, likeliest first.
    for (auto entry = rivals_end; entry != rated.end(); ++entry) {
        if (reads_whole(*entry)) {
            readers.push_back(entry->first);
        }
    }
    result.candidates = std::move(readers);
    return result;
}

namespace {

// The rule with ICU's detector, which judges the bytes without their time tags.
Detection choose_detected(std::string_view bytes, const ConvertsWhole& converts) {
    std::vector<std::string> names;
    std::vector<int> confidences;
    for (DetectorMatch& match :
         detector_matches(without_time_tags(bytes.substr(0, DETECTOR_SAMPLE)))) {
        names.push_back(std::move(match.name));
        confidences.push_back(match.confidence);
    }
    return choose_encoding(bytes, std::move(names), std::move(confidences), converts);
}

}  // namespace

Detection detect_encoding(std::string_view bytes) {
    return detect_encoding(bytes, strict_conversion(bytes));
}

Detection detect_encoding(std::string_view bytes, const ConvertsWhole& converts) {
    if (converts(Encoding::utf8)) {
        // ISO-2022-JP is seven-bit and so valid UTF-8 too (and in every multi-byte encoding);
        // its escape sequences tell it.
        if (bytes.find('\x1B') != std::string_view::npos) {
            for (const DetectorMatch& match :
                 detector_matches(without_time_tags(bytes.substr(0, DETECTOR_SAMPLE)))) {
                if (encoding_from_charset(match.name) == Encoding::iso_2022_jp &&
                    converts(Encoding::iso_2022_jp)) {
                    Detection iso;
                    iso.encoding = Encoding::iso_2022_jp;
                    return iso;
                }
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
    return choose_detected(bytes, converts);
}

}  // namespace quilmere::text
