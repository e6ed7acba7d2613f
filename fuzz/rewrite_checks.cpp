// The shift and the conversions under the fuzzer: see fuzz_checks.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/rewriting/tag_conversion.h"
#include "text/lyrics/rewriting/time_shift.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace quilmere::fuzz {

namespace {

using text::TagForm;
using text::TagRewrite;
namespace checks = text::checks;

// The same outcome from the UTF-8 and the UTF-16 form of a text: the same text, the same lines
// refused for the same reasons, the same counts.
bool same_rewrite(const TagRewrite<char>& utf8, const TagRewrite<char16_t>& utf16) {
    if (checks::model_decode(utf8.text) != checks::from_utf16(utf16.text).first ||
        utf8.refused.size() != utf16.refused.size() ||
        utf8.dropped_prefixes != utf16.dropped_prefixes || utf8.lost_digits != utf16.lost_digits ||
        utf8.dropped_offset != utf16.dropped_offset) {
        return false;
    }
    for (std::size_t i = 0; i < utf8.refused.size(); ++i) {
        if (utf8.refused[i].line != utf16.refused[i].line ||
            utf8.refused[i].reason != utf16.refused[i].reason) {
            return false;
        }
    }
    return true;
}

// Both forms of one text, as the tests' rewrite_both makes them.
struct BothForms {
    std::string utf8;
    std::u16string utf16;
};

BothForms both_forms(std::u32string_view text) {
    return {text::encode_text(text, "\n"), checks::to_utf16(text).first};
}

// A shift in both encodings of `text`; nothing, said in `problem`, when they differ.
TagRewrite<char> shift_both(std::u32string_view text, text::Milliseconds amount, TagForm form,
                            std::string& problem) {
    const BothForms forms = both_forms(text);
    TagRewrite<char> utf8 = text::shift_times(std::string_view(forms.utf8), amount, form);
    const TagRewrite<char16_t> utf16 =
        text::shift_times(std::u16string_view(forms.utf16), amount, form);
    if (!same_rewrite(utf8, utf16)) {
        problem = "shift_times reads UTF-8 and UTF-16 differently";
    }
    return utf8;
}

// A shift there and back: what it gives back, or nothing, with `problem` set, when the encodings
// differ or the way back is refused although the way there was not. Nothing, with no problem,
// when the way there is refused.
std::optional<std::u32string> there_and_back(std::u32string_view text, text::Milliseconds shift,
                                             TagForm form, std::string& problem) {
    const TagRewrite<char> there = shift_both(text, shift, form, problem);
    if (!problem.empty() || !there.done()) {
        return std::nullopt;  // a time would go below zero or past the latest the form writes
    }
    const TagRewrite<char> back =
        shift_both(checks::model_decode(there.text), -shift, form, problem);
    if (problem.empty() && !back.done()) {
        problem = "the opposite of a shift was refused";
    }
    return problem.empty() ? std::optional(checks::model_decode(back.text)) : std::nullopt;
}

}  // namespace

std::string check_shift(std::u32string_view text, text::Milliseconds amount) {
    for (const TagForm form : {TagForm::standard, TagForm::lrc}) {
        const text::Milliseconds shift = form == TagForm::standard ? amount / 10 * 10 : amount;
        std::string problem;
        // A shift of 0 writes every tag in plain shape, which the round trip keeps.
        const TagRewrite<char> plain = shift_both(text, 0, form, problem);
        if (problem.empty() && !plain.done()) {
            problem = "a shift of 0 was refused";
        }
        if (!problem.empty()) {
            return problem;
        }
        const std::u32string plain_text = checks::model_decode(plain.text);
        const std::optional<std::u32string> back = there_and_back(plain_text, shift, form, problem);
        if (!back) {
            if (!problem.empty()) {
                return problem;
            }
            continue;
        }
        // An LRC tag may need more fraction digits on the way there, and keeps them on the way
        // back: then the text comes back from the second round trip on. Whole seconds need none.
        const bool same_digits = form == TagForm::standard || shift % 1000 == 0;
        const std::u32string expected = same_digits ? plain_text : *back;
        const std::optional<std::u32string> again =
            same_digits ? back : there_and_back(*back, shift, form, problem);
        if (!problem.empty()) {
            return problem;
        }
        if (!again || *again != expected) {
            return std::string(form == TagForm::standard ? "standard" : "LRC") +
                   ": a shift and its opposite do not give the text back";
        }
    }
    return "";
}

std::string check_conversions(std::u32string_view text) {
    const BothForms forms = both_forms(text);
    const TagRewrite<char> lrc = text::convert_to_lrc(std::string_view(forms.utf8));
    if (!same_rewrite(lrc, text::convert_to_lrc(std::u16string_view(forms.utf16)))) {
        return "convert_to_lrc reads UTF-8 and UTF-16 differently";
    }
    if (!lrc.done()) {
        return "convert_to_lrc refused a text";
    }
    if (!same_rewrite(text::convert_to_standard(std::string_view(forms.utf8)),
                      text::convert_to_standard(std::u16string_view(forms.utf16)))) {
        return "convert_to_standard reads UTF-8 and UTF-16 differently";
    }
    return "";
}

std::string check_conversion_round_trip(std::string_view bytes) {
    // Without ":" outside the tags, nothing but the tags reads as a tag or a header line in
    // either form (the pieces of the generator's plain_text).
    static constexpr std::array<char32_t, 18> LETTERS = {
        U'あ', U'恋', U'ー', U'a', U'Z', U'!',      U'7',      U'７', U'[',
        U']',  U'<',  U'>',  U'|', U'.', U'\u200B', U'\uFEFF', U'🎵',  U'𠮷'};
    static constexpr std::array<char32_t, 10> SPACES = {U' ',    U'\t',     U'\u3000', U'\u00A0',
                                                        U'\x1F', U'\u1680', U'\u2005', U'\u202F',
                                                        U'\v',   U'\x1D'};
    static constexpr std::array<std::u32string_view, 8> BREAKS = {
        U"\n", U"\r\n", U"\r", U"\n\r", U"\u2028", U"\u2029", U"\u0085", U"\x1E"};
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        const unsigned piece = byte % 40;
        if (piece < LETTERS.size()) {
            text += LETTERS[piece];
        } else if (piece < LETTERS.size() + SPACES.size()) {
            text += SPACES[piece - LETTERS.size()];
        } else if (piece < LETTERS.size() + SPACES.size() + BREAKS.size()) {
            text += BREAKS[piece - LETTERS.size() - SPACES.size()];
        } else {
            // "[mm:ss:SS]", its time from the next two bytes: below 100 minutes.
            const unsigned high = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[++i]) : 0;
            const unsigned low = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[++i]) : 0;
            const unsigned time = (high << 8 | low) * 9 % 600000;
            const unsigned fields[] = {time / 6000, time / 100 % 60, time % 100};
            text += U'[';
            for (int k = 0; k < 3; ++k) {
                text += static_cast<char32_t>(U'0' + fields[k] / 10);
                text += static_cast<char32_t>(U'0' + fields[k] % 10);
                text += k < 2 ? U':' : U']';
            }
        }
    }
    const BothForms forms = both_forms(text);
    const TagRewrite<char> lrc = text::convert_to_lrc(std::string_view(forms.utf8));
    if (!same_rewrite(lrc, text::convert_to_lrc(std::u16string_view(forms.utf16)))) {
        return "convert_to_lrc reads a plain text in UTF-8 and UTF-16 differently";
    }
    if (!lrc.done() || lrc.dropped_prefixes != 0) {
        return "convert_to_lrc refused a plain text, or dropped a prefix it does not have";
    }
    const std::u32string lrc_text = checks::model_decode(lrc.text);
    const BothForms lrc_forms = both_forms(lrc_text);
    const TagRewrite<char> back = text::convert_to_standard(std::string_view(lrc_forms.utf8));
    if (!same_rewrite(back, text::convert_to_standard(std::u16string_view(lrc_forms.utf16)))) {
        return "convert_to_standard reads a converted text in UTF-8 and UTF-16 differently";
    }
    if (!back.done() || back.lost_digits != 0 || checks::model_decode(back.text) != text) {
        return "a plain standard text taken to LRC and back differs: " + checks::describe(text);
    }
    return "";
}

}  // namespace quilmere::fuzz
