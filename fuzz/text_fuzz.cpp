// libFuzzer target for the text core. The first four bytes choose the interval and the
// threshold; the rest is a lyric file, read as the program reads files. Both transforms, in
// UTF-16 and in UTF-8, the tag searches and the pause measures are then checked against the
// step-by-step models, the LRC form on the same text for the promises it keeps, both forms with
// @ lines kept apart for theirs, and any broken promise aborts.
//
// Four ASCII digits at the start read plainly: "2210" is interval 2, threshold 210, so the
// seed files are ordinary lyric texts with a first line like that.
//
// The raw bytes read as UTF-16 units are also a text and edits to it, for the page check kept
// through edits.
//
// An input that starts with "E" is for the strict decoders instead: the rest is decoded in
// every encoding, whole and in pieces, and the encoding detector looks at it.
//
// The same text is moved by a shift and back, converted to the other tag form, cut into
// balanced pages, asked for a threshold and read as a timing (fuzz_checks.h); the bytes also
// make a plain standard text for the conversions' round trip.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <limits>

#include "at_lines_checks.h"
#include "fuzz_checks.h"
#include "icu_reference.h"
#include "lrc_checks.h"
#include "pause_checks.h"
#include "standard_reference.h"
#include "text/encoding/encoding_detection.h"
#include "text/encoding/file_codec.h"
#include "text/encoding/strict_decoder.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/tags/time_tags.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace {

// Beyond every pause and every count of lines, in either direction.
constexpr std::int64_t EXTREME = std::numeric_limits<std::int64_t>::max();

bool is_ascii_digit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

std::int64_t interval_from(std::uint8_t byte) {
    if (is_ascii_digit(byte)) {
        return byte - '0';
    }
    switch (byte % 8) {
        case 0:
            return -1;
        case 1:
            return EXTREME;
        case 2:
            return -EXTREME;
        default:
            return byte % 8;  // 3 to 7
    }
}

std::int64_t threshold_from(const std::uint8_t* bytes) {
    if (is_ascii_digit(bytes[0]) && is_ascii_digit(bytes[1]) && is_ascii_digit(bytes[2])) {
        return (bytes[0] - '0') * 100 + (bytes[1] - '0') * 10 + (bytes[2] - '0');
    }
    if (bytes[0] == 0xFF) {
        return bytes[1] % 2 == 0 ? EXTREME : -EXTREME;
    }
    // A signed 24-bit value reaches past the largest pause two tags can make (603999).
    const std::int32_t raw = (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
    return raw >= (1 << 23) ? raw - (1 << 24) : raw;
}

[[noreturn]] void fail(const std::string& problem) {
    std::fprintf(stderr, "broken promise: %s\n", problem.c_str());
    std::abort();
}

std::string utf8_of(std::u16string_view units) {
    std::u32string code_points;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            code_points += 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else {
            code_points += unit;
        }
    }
    return quilmere::text::encode_text(code_points, "\n");
}

// The strict decoders on arbitrary bytes, in every encoding: the standard's own steps for those
// read as the WHATWG Encoding Standard reads them, else ICU's converter used plainly, the
// whole and pieces cut where the first byte says must agree, the text must hold neither a CR nor a
// lone surrogate, and UTF-8 through ICU must judge as the program's own UTF-8 decoder does.
void check_decoders(std::string_view bytes, std::uint8_t cut_byte) {
    namespace text = quilmere::text;
    namespace checks = quilmere::text::checks;
    const std::size_t cut = bytes.empty() ? 0 : cut_byte % (bytes.size() + 1);
    for (const text::EncodingInfo& info : text::all_encodings()) {
        const text::DecodedText whole = text::decode_as(bytes, info.encoding);
        const bool standard = checks::read_by_the_standard(info.encoding);
        const text::DecodedText reference =
            standard ? checks::standard_decode(bytes, info.encoding)
                     : checks::icu_reference_decode(bytes, info.encoding);
        // ISO-2022-JP refuses a line break that ICU takes in a two-byte set (at it, or at the
        // half character before it).
        const auto is_break = [&](std::size_t i) {
            return i < bytes.size() && (bytes[i] == '\n' || bytes[i] == '\r');
        };
        const bool refused_break =
            info.encoding == text::Encoding::iso_2022_jp && !whole.ok &&
            (!reference.ok ? whole.error_offset < reference.error_offset : true) &&
            (is_break(whole.error_offset) || is_break(whole.error_offset + 1));
        if (!refused_break && (reference.ok != whole.ok || reference.text != whole.text ||
                               reference.error_offset != whole.error_offset)) {
            fail(std::string(info.label) + (standard
                                                ? ": differs from the standard"
                                                : ": differs from ICU's converter used plainly"));
        }
        std::size_t offset = 0;
        if (text::is_valid_in(bytes, info.encoding, &offset) != whole.ok ||
            (!whole.ok && offset != whole.error_offset)) {
            fail(std::string(info.label) + ": the check differs from the decoding");
        }
        if (!whole.ok && whole.error_offset >= bytes.size()) {
            fail(std::string(info.label) + ": the fault lies beyond the bytes");
        }
        for (std::size_t i = 0; i < whole.text.size(); ++i) {
            const char16_t unit = whole.text[i];
            const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
            const bool trail = unit >= 0xDC00 && unit <= 0xDFFF;
            const bool paired = lead && i + 1 < whole.text.size() && whole.text[i + 1] >= 0xDC00 &&
                                whole.text[i + 1] <= 0xDFFF;
            if (unit == u'\r' || (lead && !paired) ||
                (trail && (i == 0 || whole.text[i - 1] < 0xD800 || whole.text[i - 1] > 0xDBFF))) {
                fail(std::string(info.label) + ": a CR or a lone surrogate in the text");
            }
            i += paired ? 1 : 0;
        }
        text::StrictDecoder pieces(info.encoding);
        std::u16string from_pieces;
        const bool pieces_ok = pieces.feed(bytes.substr(0, cut), from_pieces) &&
                               pieces.feed(bytes.substr(cut), from_pieces) &&
                               pieces.finish(from_pieces);
        if (pieces_ok != whole.ok || (whole.ok && from_pieces != whole.text) ||
            (!whole.ok && pieces.error_offset() != whole.error_offset)) {
            fail(std::string(info.label) + ": pieces differ from the whole");
        }
        text::StrictUtf8Decoder utf8_decoder(info.encoding);
        std::string utf8;
        const bool utf8_ok = utf8_decoder.feed(bytes.substr(0, cut), utf8) &&
                             utf8_decoder.feed(bytes.substr(cut), utf8) &&
                             utf8_decoder.finish(utf8);
        if (utf8_ok != whole.ok || (whole.ok && utf8 != utf8_of(whole.text))) {
            fail(std::string(info.label) + ": the UTF-8 form differs");
        }
        if (info.encoding == text::Encoding::utf8) {
            text::Utf8Checker own;
            const bool own_ok = own.feed(bytes) && own.finish();
            if (own_ok != whole.ok || (!own_ok && own.error_offset() != whole.error_offset)) {
                fail("ICU's UTF-8 judges differently from the program's");
            }
        }
    }
    const text::Detection detection = text::detect_encoding(bytes);
    if (detection.encoding && !text::is_valid_in(bytes, *detection.encoding)) {
        fail("detected an encoding that does not read the whole input");
    }
}

// The page check kept through edits finds after each edit what a check of the whole text finds.
// The first half of the units is the text; the rest are edits, three units and a piece each:
// where, how many units go, how many of the units that follow come in their place.
void check_page_tracker(std::u16string_view units) {
    namespace text = quilmere::text;
    constexpr text::Milliseconds MIN_PAGE = 2000;
    for (const text::ReadingRules form :
         {text::ReadingRules(text::TagForm::standard), text::ReadingRules(text::TagForm::lrc),
          text::ReadingRules(text::TagForm::standard, true),
          text::ReadingRules(text::TagForm::lrc, true)}) {
        std::u16string edited(units.substr(0, units.size() / 2));
        const std::u16string_view edits = units.substr(units.size() / 2);
        text::PageCheckTracker tracker(form, MIN_PAGE);
        tracker.reset(edited);
        // A few dozen edits: each is checked against a check of the whole text.
        for (std::size_t i = 0, count = 0; i + 3 <= edits.size() && count < 32; ++count) {
            const std::size_t at = edits[i] % (edited.size() + 1);
            const std::size_t removed = std::min<std::size_t>(edits[i + 1] % 9, edited.size() - at);
            const std::size_t length =
                std::min<std::size_t>(edits[i + 2] % 5, edits.size() - i - 3);
            const std::u16string_view added = edits.substr(i + 3, length);
            i += 3 + length;
            if (!tracker.replace(at, removed, added)) {
                fail("the page check refused an edit inside its text");
            }
            edited.replace(at, removed, added);
            const std::vector<text::PageFinding> whole = text::check_pages(edited, form, MIN_PAGE);
            const std::vector<text::LineFinding>& kept = tracker.findings();
            const bool same = std::equal(
                whole.begin(), whole.end(), kept.begin(), kept.end(),
                [](const text::PageFinding& a, const text::LineFinding& b) {
                    return a.start == b.start && a.kind == b.kind && a.figure == b.figure;
                });
            if (!same || tracker.text() != edited) {
                fail("the page check kept through an edit differs from a check of the whole text");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace text = quilmere::text;
    namespace checks = quilmere::text::checks;
    if (size >= 2 && data[0] == 'E') {
        check_decoders(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2),
                       data[1]);
        return 0;
    }
    if (size < 4) {
        return 0;
    }
    const std::int64_t line_count = interval_from(data[0]);
    const std::int64_t threshold = threshold_from(data + 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);

    // The raw bytes as UTF-16 units, lone surrogates and all, for the UTF-16 search.
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                       (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    if (const std::string problem = checks::check_utf16_search(units); !problem.empty()) {
        fail(problem);
    }
    check_page_tracker(units);
    if (const std::string problem = quilmere::fuzz::check_conversion_round_trip(bytes);
        !problem.empty()) {
        fail(problem);
    }

    // As the window reads a file: checked whole, line ends folded, then decoded.
    if (!text::is_utf8(bytes)) {
        return 0;
    }
    std::string folded(bytes);
    text::fold_carriage_returns(folded);
    const std::u32string decoded = checks::model_decode(folded);
    if (const std::string problem = checks::check_transforms(decoded, threshold, line_count);
        !problem.empty()) {
        fail(problem);
    }
    if (const std::string problem =
            checks::check_pauses(decoded, threshold, line_count, bytes.size());
        !problem.empty()) {
        fail(problem);
    }
    // The same text in the LRC form, with its choices.
    if (const std::string problem = checks::check_lrc(decoded, threshold, line_count);
        !problem.empty()) {
        fail(problem);
    }
    // The same text with its @ lines kept apart, in both forms and with every choice; against
    // the lyrics alone where no @ line parts an LRC lyric line from its empty timed lines.
    const bool runs_parted = checks::at_line_before_empty_timed(checks::to_utf16(decoded).first);
    for (const text::TagForm form : {text::TagForm::standard, text::TagForm::lrc}) {
        for (int choices = 0; choices < 8; ++choices) {
            const text::FormatRequest request{.threshold = threshold,
                                              .line_count = line_count,
                                              .form = form,
                                              .timed_breaks = (choices & 1) != 0,
                                              .expand_repeats = (choices & 2) != 0,
                                              .balance_pages = (choices & 4) != 0,
                                              .at_lines_apart = true};
            const bool alone = form == text::TagForm::standard || !runs_parted;
            if (const std::string problem = checks::check_apart(decoded, request, alone);
                !problem.empty()) {
                fail(problem + " | @ lines apart, choices " + std::to_string(choices));
            }
        }
    }

    // The rewrites and what is read from the times. A shift of up to about four months, its
    // milliseconds from the first byte; a lead of up to three hours.
    const std::int64_t bounded = std::clamp<std::int64_t>(threshold, -1'000'000'000, 1'000'000'000);
    const text::Milliseconds shift = bounded * 10 + data[0] % 10;
    const text::Milliseconds lead = std::clamp<std::int64_t>(threshold, -1'000'000, 1'000'000) * 10;
    for (const std::string& problem :
         {quilmere::fuzz::check_shift(decoded, shift), quilmere::fuzz::check_conversions(decoded),
          quilmere::fuzz::check_balanced_pages(decoded, threshold, line_count),
          quilmere::fuzz::check_threshold_suggestion(decoded),
          quilmere::fuzz::check_timing(decoded, lead)}) {
        if (!problem.empty()) {
            fail(problem);
        }
    }

    // The number parsers on arbitrary text: they may refuse it, but must not misbehave, and the
    // window's UTF-16 and the batch tool's UTF-8 must read it alike.
    const std::u16string units_in = checks::to_utf16(decoded).first;
    const auto value = text::parse_threshold(units_in);
    if (value != text::parse_threshold_utf8(folded)) {
        fail("parse_threshold reads UTF-16 and UTF-8 differently");
    }
    if (value && (std::count(folded.begin(), folded.end(), ':') != 2 ||
                  *value > text::LONGEST_PAUSE + 1 || *value < -text::LONGEST_PAUSE - 1)) {
        fail("parse_threshold accepted a text without exactly two colons, or went unclamped");
    }
    const auto interval = text::parse_interval(units_in);
    if (interval != text::parse_interval_utf8(folded)) {
        fail("parse_interval reads UTF-16 and UTF-8 differently");
    }
    if (interval && folded.find(':') != std::string::npos) {
        fail("parse_interval accepted a colon");
    }
    return 0;
}
