#include "format_options.h"

#include <algorithm>
#include <utility>

#include "text/encoding/file_codec.h"
#include "text/lyrics/rewriting/time_shift.h"
#include "text/lyrics/tags/format_defaults.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::format_tool {

namespace {

CommandLine usage_error(std::string message) {
    CommandLine result;
    result.outcome = CommandLine::Outcome::usage_error;
    result.message = std::move(message);
    return result;
}

CommandLine bad_value(std::string message) {
    CommandLine result;
    result.outcome = CommandLine::Outcome::bad_value;
    result.message = std::move(message);
    return result;
}

// Whether `value` is `lower_case` in any letter case.
bool names(std::string_view value, std::string_view lower_case) {
    return value.size() == lower_case.size() &&
           std::equal(value.begin(), value.end(), lower_case.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

bool is_auto(std::string_view name) {
    return names(name, "auto");
}

// Why --convert cannot go with the other options, or nothing. It converts the formatted output
// from the form that --tags reads.
std::optional<std::string> convert_conflict(std::string_view convert, bool lrc,
                                            bool remove_blank_lines, bool check) {
    if (convert == "lrc" && lrc) {
        return "--convert lrc needs the standard form (without --tags lrc)";
    }
    if (convert == "standard" && !lrc) {
        return "--convert standard needs --tags lrc";
    }
    if (remove_blank_lines) {
        return "--convert cannot be used with --remove-blank-lines";
    }
    if (check) {
        return "--convert cannot be used with --check";
    }
    return std::nullopt;
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> args) {
    std::string_view threshold_text = text::DEFAULT_THRESHOLD;
    std::string_view interval_text = text::DEFAULT_LINE_COUNT;
    bool remove_blank_lines = false;
    std::optional<std::string_view> encoding_text;
    std::string_view tags_text = "standard";
    std::string_view min_page_text = text::DEFAULT_MIN_PAGE;
    bool balance = false;
    bool check = false;
    bool timed_breaks = false;
    bool expand_repeats = false;
    std::optional<std::string_view> shift_text;
    std::optional<std::string_view> convert_text;
    std::string_view at_lines_text = "lyric";
    bool in_place = false;
    std::vector<std::string_view> paths;
    bool options_ended = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options_ended || arg == "-" || !arg.starts_with('-')) {
            paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // "--name=value" or "--name value".
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const bool has_inline_value = equals != std::string_view::npos;
        if (name == "--threshold" || name == "--interval" || name == "--encoding" ||
            name == "--tags" || name == "--shift" || name == "--convert" || name == "--min-page" ||
            name == "--at-lines") {
            std::string_view value;
            if (has_inline_value) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return usage_error("option " + std::string(name) + " needs a value");
            }
            if (name == "--encoding") {
                encoding_text = value;
            } else if (name == "--tags") {
                tags_text = value;
            } else if (name == "--shift") {
                shift_text = value;  // a number such as -12.34, even where it starts with "-"
            } else if (name == "--convert") {
                convert_text = value;
            } else if (name == "--min-page") {
                min_page_text = value;
            } else if (name == "--at-lines") {
                at_lines_text = value;
            } else {
                (name == "--threshold" ? threshold_text : interval_text) = value;
            }
        } else if (name == "--remove-blank-lines" || name == "--help" || name == "--version" ||
                   name == "--in-place" || name == "-i" || name == "--timed-breaks" ||
                   name == "--expand-repeats" || name == "--balance" || name == "--check") {
            if (has_inline_value) {
                return usage_error("option " + std::string(name) + " takes no value");
            }
            if (name == "--help" || name == "--version") {
                CommandLine result;
                result.outcome =
                    name == "--help" ? CommandLine::Outcome::help : CommandLine::Outcome::version;
                return result;
            }
            if (name == "--remove-blank-lines") {
                remove_blank_lines = true;
            } else if (name == "--timed-breaks") {
                timed_breaks = true;
            } else if (name == "--expand-repeats") {
                expand_repeats = true;
            } else if (name == "--balance" || name == "--check") {
                (name == "--balance" ? balance : check) = true;
            } else {
                in_place = true;
            }
        } else {
            return usage_error("unknown option " + std::string(arg));
        }
    }

    if (!in_place && paths.size() > 1) {
        return usage_error("only one FILE may be given");
    }
    if (in_place && paths.empty()) {
        return usage_error("--in-place needs at least one FILE");
    }
    if (in_place && std::find(paths.begin(), paths.end(), "-") != paths.end()) {
        return usage_error("standard input cannot be replaced in place");
    }
    const bool lrc = tags_text == "lrc";
    if (!lrc && tags_text != "standard") {
        return bad_value("unknown tag form " + std::string(tags_text) +
                         " (the forms: standard, lrc)");
    }
    if (!lrc && (timed_breaks || expand_repeats)) {
        return usage_error(std::string(timed_breaks ? "--timed-breaks" : "--expand-repeats") +
                           " needs --tags lrc");
    }
    if (convert_text && *convert_text != "lrc" && *convert_text != "standard") {
        return bad_value("unknown tag form " + std::string(*convert_text) +
                         " (the forms: standard, lrc)");
    }
    if (convert_text) {
        if (const auto conflict = convert_conflict(*convert_text, lrc, remove_blank_lines, check)) {
            return usage_error(*conflict);
        }
    }
    const bool at_lines_apart = names(at_lines_text, "apart");
    if (!at_lines_apart && !names(at_lines_text, "lyric")) {
        return bad_value("unknown reading of @ lines " + std::string(at_lines_text) +
                         " (the readings: apart, lyric)");
    }
    const text::TagForm form = lrc ? text::TagForm::lrc : text::TagForm::standard;
    std::optional<text::Milliseconds> shift;
    if (shift_text) {
        shift = text::is_utf8(*shift_text) ? text::parse_shift(*shift_text, form) : std::nullopt;
        if (!shift) {
            return bad_value(
                "the --shift value must be seconds such as -0.35 or +12, with at most " +
                std::string(lrc ? "three" : "two") + " decimals: " + std::string(*shift_text));
        }
    }
    // The option texts reach the program as bytes; they are read as strictly as a lyric file.
    if (!text::is_utf8(threshold_text)) {
        return usage_error("the value of --threshold is not valid UTF-8");
    }
    if (!text::is_utf8(interval_text)) {
        return usage_error("the value of --interval is not valid UTF-8");
    }
    if (!text::is_utf8(min_page_text)) {
        return usage_error("the value of --min-page is not valid UTF-8");
    }
    if (check && in_place) {
        return usage_error("--check writes its findings to standard output, not in place");
    }
    // "auto": the suggestion, or the default where there is none.
    const bool threshold_auto = is_auto(threshold_text);
    if (threshold_auto) {
        threshold_text = text::DEFAULT_THRESHOLD;
    }
    const std::optional<text::Centiseconds> threshold = text::parse_threshold_utf8(threshold_text);
    if (!threshold) {
        return bad_value("閾値は mm:ss:SS (the threshold must be mm:ss:SS): " +
                         std::string(threshold_text));
    }
    const std::optional<text::Centiseconds> min_page = text::parse_threshold_utf8(min_page_text);
    if (!min_page) {
        return bad_value("the minimum page time must be mm:ss:SS: " + std::string(min_page_text));
    }
    const std::optional<text::LineCount> line_count = text::parse_interval_utf8(interval_text);
    if (!line_count) {
        return bad_value("the interval must be an integer: " + std::string(interval_text));
    }

    InputEncoding input_encoding;
    if (encoding_text) {
        const std::optional<text::Encoding> encoding = text::encoding_from_name(*encoding_text);
        input_encoding.detect = !encoding && is_auto(*encoding_text);
        if (!encoding && !input_encoding.detect) {
            return bad_value("unknown encoding " + std::string(*encoding_text) +
                             " (the names: " + std::string(text::encoding_names()) + ", auto)");
        }
        input_encoding.encoding = encoding.value_or(text::Encoding::utf8);
    }

    CommandLine result;
    result.options.format = {.threshold = *threshold,
                             .line_count = *line_count,
                             .form = form,
                             .timed_breaks = timed_breaks,
                             .expand_repeats = expand_repeats,
                             .balance_pages = balance,
                             .at_lines_apart = at_lines_apart};
    result.options.threshold_auto = threshold_auto;
    result.options.check = check;
    result.options.min_page = *min_page;
    result.options.remove_blank_lines = remove_blank_lines;
    result.options.shift = shift;
    if (convert_text) {
        result.options.convert = lrc ? text::TagForm::standard : text::TagForm::lrc;
    }
    result.options.input_encoding = input_encoding;
    result.options.in_place = in_place;
    if (!paths.empty() && paths.front() != "-") {
        result.options.paths.assign(paths.begin(), paths.end());
    }
    return result;
}

}  // namespace quilmere::format_tool
