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
    // When several encodings read the whole input and the detector sets none of them apart:
    // each of them, likeliest first, and no `encoding`. The program does not choose then.
    std::vector<Encoding> candidates;
};

// Tells the encoding of a whole file's bytes: valid UTF-8 is UTF-8 (the program's own
// encoding, tried first everywhere), unless its escape sequences make it ISO-2022-JP; a UTF-16 or
// UTF-32 byte-order mark is certain; otherwise the detector looks at the bytes without their time
// tags, and the rule of choose_encoding takes its judgement.
Detection detect_encoding(std::string_view bytes);

// Whether the whole of the bytes converts in an encoding: what the rule asks of each candidate.
using ConvertsWhole = std::function<bool(Encoding)>;

// The same rule with the conversions asked of `converts`, which may keep the text it makes, so
// that a file is decoded once on its way from the detector to the window.
Detection detect_encoding(std::string_view bytes, const ConvertsWhole& converts);

// The rule of detect_encoding for any detector, given the charsets it named, best first, and
// its confidence in each (0 to 100; a detector that gives none counts every name as certain).
// The multi-byte encodings and those named that read the whole input strictly are the
// candidates; GB18030 and CP949 (and Big5) take almost any pair of high bytes, so that reading
// whole proves little between them. A lone candidate is taken when the detector names it. Of
// several, one is taken only when the detector sets it apart: a confidence of 90 or more and
// every other candidate's at least 20 below; CP932 and EUC-JP, as the window is Japanese, also
// when no other candidate's is higher. Even then the text has a say: where another candidate
// that the detector named reads whole and its reading of the start of the file fits its language
// better than the chosen one's fits its own (reading_fit), as Chinese read as CP949 fits Korean
// worse than it fits Chinese, none is taken, and the two and any other such are named, the best
// fitting first.
Detection choose_encoding(std::string_view bytes, std::vector<std::string> named,
                          std::vector<int> confidences = {});

// The same rule with the conversions asked of `converts`: likeliest first, and only of the
// candidates whose reading whole can change the answer, as each is a pass over the whole input.
Detection choose_encoding(std::string_view bytes, std::vector<std::string> named,
                          std::vector<int> confidences, const ConvertsWhole& converts);

// The bytes a detector is given: the time tags ("[00:12:34]", "[1|00:12:34]") taken out, for a
// text made mostly of them starves a detector of the letters it judges by.
std::string without_time_tags(std::string_view bytes);

// ICU's detector (ucsdet_*): the charsets it names for `bytes`, best first; a charset in which
// the bytes are merely valid, without any sign for it, is not named.
std::vector<std::string> detector_names(std::string_view bytes);

// The same with the detector's confidence in each (0 to 100).
struct DetectorMatch {
    std::string name;
    int confidence = 0;
};
std::vector<DetectorMatch> detector_matches(std::string_view bytes);

// The encoding that a detector's charset name stands for, among those the program reads.
std::optional<Encoding> encoding_from_charset(std::string_view charset);

}  // namespace quilmere::text
