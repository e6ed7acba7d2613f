#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding/text_encoding.h"

namespace quilmere::text {

// What the program can tell about the encoding of a file's bytes.
struct Detection {
    // The encoding the bytes are in, when it can be told: the bytes convert in it, whole,
    // without a single invalid or unmappable sequence, and the detector names it (or a
    // byte-order mark does). Nothing when no encoding qualifies.
    std::optional<Encoding> encoding;
    // Told by a byte-order mark (UTF-16 or UTF-32), or the bytes are valid UTF-8.
    bool certain = false;
    // The charsets the detector named, best first, in its own words ("Shift_JIS", "EUC-KR"),
    // for a message when nothing qualifies.
    std::vector<std::string> named;
};

// Tells the encoding of a whole file's bytes: valid UTF-8 is UTF-8 (the program's own
// encoding, tried first everywhere), unless its escape sequences make it ISO-2022-JP; a UTF-16 or
// UTF-32 byte-order mark is certain; otherwise the detector looks at the bytes without their time
// tags, and a strict CP932 conversion is tried first, then the encodings in the detector's order.
Detection detect_encoding(std::string_view bytes);

// Whether the whole of the bytes converts in an encoding: what the rule asks of each candidate.
using ConvertsWhole = std::function<bool(Encoding)>;

// The same rule with the conversions asked of `converts`, which may keep the text it makes, so
// that a file is decoded once on its way from the detector to the window.
Detection detect_encoding(std::string_view bytes, const ConvertsWhole& converts);

// The rule of detect_encoding for any detector, given the charsets it named, best first.
Detection choose_encoding(std::string_view bytes, std::vector<std::string> named);
Detection choose_encoding(std::vector<std::string> named, const ConvertsWhole& converts);

// The bytes a detector is given: the time tags ("[00:12:34]", "[1|00:12:34]") taken out, for a
// text made mostly of them starves a detector of the letters it judges by.
std::string without_time_tags(std::string_view bytes);

// ICU's detector (ucsdet_*): the charsets it names for `bytes`, best first; a charset in which
// the bytes are merely valid, without any sign for it, is not named.
std::vector<std::string> detector_names(std::string_view bytes);

// The encoding that a detector's charset name stands for, among those the program reads.
std::optional<Encoding> encoding_from_charset(std::string_view charset);

}  // namespace quilmere::text
