#include "rewrite_report.h"

#include <cstddef>

namespace quilmere::format_tool {

namespace {

constexpr std::size_t MOST_QUOTED_BYTES = 60;

// Why, for a rewrite into `form`: the latest time is that form's.
std::string reason_text(text::Refusal reason, text::TagForm form) {
    switch (reason) {
        case text::Refusal::below_zero:
            return "a time would go below 00:00";
        case text::Refusal::too_late:
            return form == text::TagForm::standard
                       ? "a time would reach 100 minutes, the latest the standard form writes"
                       : "a time would reach 1000000 minutes, the latest the LRC form writes";
        case text::Refusal::repeat_line:
            return "a repeat line has no place in the standard form (expand repeat lines with "
                   "--expand-repeats)";
        case text::Refusal::offset_not_a_number:
            return "the [offset:] value is no whole number of milliseconds";
        case text::Refusal::several_offsets:
            return "one of several [offset:] headers";
    }
    return {};
}

// Milliseconds as seconds with no more decimals than they need, and a sign: -200 gives "-0.2".
std::string seconds_text(text::Milliseconds milliseconds) {
    std::string out = milliseconds < 0 ? "-" : "+";
    const text::Milliseconds magnitude = milliseconds < 0 ? -milliseconds : milliseconds;
    out += std::to_string(magnitude / 1000);
    // Adding 1000 keeps the leading zeros: 50 ms gives "1050", then "050", and "05" once the
    // trailing zero is gone, so the result is "+0.05". Whole seconds lose all three digits and get
    // no point.
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        out += "." + fraction;
    }
    return out;
}

}  // namespace

std::string quoted_line(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) {
        ++start;
    }
    std::size_t end = line.size();
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) {
        --end;
    }
    line = line.substr(start, end - start);
    if (line.size() <= MOST_QUOTED_BYTES) {
        return std::string(line);
    }
    std::size_t cut = MOST_QUOTED_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(line.substr(0, cut)) + "...";
}

std::vector<std::string> refusal_messages(std::string_view text,
                                          const text::TagRewrite<char>& outcome,
                                          std::string_view what, std::string_view line_name,
                                          text::TagForm form) {
    std::vector<std::string> messages;
    for (const text::RefusedLine& line : outcome.refused) {
        if (messages.size() == MOST_LINES_NAMED) {
            messages.push_back(std::string(what) + ": " +
                               std::to_string(outcome.refused.size() - MOST_LINES_NAMED) +
                               " more refused lines");
            break;
        }
        messages.push_back(std::string(what) + ": " + std::string(line_name) + " " +
                           std::to_string(line.line + 1) + ": " + reason_text(line.reason, form) +
                           ": " + quoted_line(text.substr(line.start, line.end - line.start)));
    }
    return messages;
}

std::vector<std::string> conversion_notes(const text::TagRewrite<char>& outcome) {
    std::vector<std::string> notes;
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + (n == 1 ? one : many);
    };
    if (outcome.dropped_prefixes > 0) {
        notes.push_back(count(outcome.dropped_prefixes, " N| prefix", " N| prefixes") +
                        " dropped (LRC has no place for them)");
    }
    if (outcome.lost_digits > 0) {
        notes.push_back(count(outcome.lost_digits, " tag", " tags") +
                        " lost a millisecond digit (the standard form has centiseconds)");
    }
    // An offset of zero shifts nothing, so dropping it needs no note.
    if (outcome.dropped_offset && *outcome.dropped_offset != 0) {
        notes.push_back("the [offset:] header (" + seconds_text(*outcome.dropped_offset) +
                        " s) was dropped: the times do not include it unless --shift " +
                        seconds_text(-*outcome.dropped_offset) + " moved them");
    }
    return notes;
}

}  // namespace quilmere::format_tool
