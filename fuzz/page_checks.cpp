// Balanced pages, the suggested threshold and the timing model under the fuzzer: see
// fuzz_checks.h.

#include <algorithm>
#include <string>
#include <string_view>

#include "balance_checks.h"
#include "fuzz_checks.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/pauses/threshold_suggestion.h"
#include "timing_checks.h"
#include "timing_promises.h"
#include "transform_checks.h"

namespace quilmere::fuzz {

namespace {

using text::TagForm;
namespace checks = text::checks;

const char* form_name(TagForm form) {
    return form == TagForm::standard ? "standard: " : "LRC: ";
}

}  // namespace

std::string check_balanced_pages(std::u32string_view text, text::Centiseconds threshold,
                                 text::LineCount line_count) {
    const std::u16string units = checks::to_utf16(text).first;
    for (const TagForm form : {TagForm::standard, TagForm::lrc}) {
        if (const std::string problem = checks::check_balance(units, form, threshold, line_count);
            !problem.empty()) {
            return std::string(form_name(form)) + "balanced pages: " + problem;
        }
    }
    return "";
}

std::string check_threshold_suggestion(std::u32string_view text) {
    const std::string bytes = text::encode_text(text, "\n");
    const std::u16string units = checks::to_utf16(text).first;
    for (const TagForm form : {TagForm::standard, TagForm::lrc}) {
        const std::string name = form_name(form);
        const text::ThresholdAdvice advice = text::suggest_threshold(std::string_view(bytes), form);
        if (advice != text::suggest_threshold(std::u16string_view(units), form)) {
            return name + "suggest_threshold reads UTF-8 and UTF-16 differently";
        }
        if (advice.suggestion.has_value() != (advice.reason == text::NoSuggestion::none) ||
            (advice.reason == text::NoSuggestion::too_few) !=
                (advice.pauses < text::FEWEST_PAUSES_TO_SUGGEST) ||
            advice.intervals > advice.pauses) {
            return name + "the advice does not say why";
        }
        if (!advice.suggestion) {
            continue;
        }
        const text::ThresholdSuggestion& found = *advice.suggestion;
        if (found.threshold % 10 != 0 || found.longest_below >= found.threshold ||
            found.threshold > found.shortest_above || found.below + found.above != advice.pauses ||
            found.below == 0 || found.above == 0 || found.above * 2 > advice.pauses) {
            return name + "the suggested threshold does not split the pauses as it says";
        }
        // As the threshold entry and the batch tool write it, it reads back.
        const text::Centiseconds threshold = found.threshold / 10;
        const std::string written = text::threshold_text(threshold);
        const std::u16string written16 =
            checks::to_utf16(std::u32string(written.begin(), written.end())).first;
        if (text::parse_threshold_utf8(written) != threshold ||
            text::parse_threshold(written16) != threshold) {
            return name + "the suggested threshold " + written + " does not read back";
        }
    }
    return "";
}

std::string check_timing(std::u32string_view text, text::Milliseconds lead) {
    for (const TagForm form : {TagForm::standard, TagForm::lrc}) {
        const auto [utf8, utf16] = checks::read_both(text, form, {lead});
        if (!(utf8 == utf16)) {
            return std::string(form_name(form)) + "read_timing reads UTF-8 and UTF-16 differently";
        }
        if (const std::string problem = checks::check_read(utf8); !problem.empty()) {
            return std::string(form_name(form)) + "timing: " + problem;
        }
    }
    return "";
}

}  // namespace quilmere::fuzz
