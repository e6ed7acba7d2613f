#include "format_options.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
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

// A value as a message shows it: bytes that are not UTF-8, and control codes, written as
// \xHH, so that a message never carries them to the terminal.
std::string shown(std::string_view value) {
    std::string out;
    std::size_t at = 0;
    while (at < value.size()) {
        std::size_t next = at + 1;
        while (next < value.size() && (static_cast<unsigned char>(value[next]) & 0xC0) == 0x80) {
            ++next;
        }
        const std::string_view piece = value.substr(at, next - at);
        const auto first = static_cast<unsigned char>(piece.front());
        if (text::is_utf8(piece) && first >= 0x20 && first != 0x7F) {
            out += piece;
        } else {
            for (const char byte : piece) {
                static constexpr char HEX[] = "0123456789ABCDEF";
                const auto b = static_cast<unsigned char>(byte);
                out += "\\x";
                out += HEX[b >> 4];
                out += HEX[b & 0xF];
            }
        }
        at = next;
    }
    return out;
}

// `value` as the one of `names` it is in some letter case, or itself.
std::string_view named(std::string_view value, std::initializer_list<std::string_view> choices) {
    for (const std::string_view choice : choices) {
        if (names(value, choice)) {
            return choice;
        }
    }
    return value;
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
    // Each option that takes a value, and each flag, is one row: where the word after it (or
    // after "=") goes, or what it sets.
    std::optional<std::string_view> threshold_given;
    std::optional<std::string_view> interval_given;
    std::optional<std::string_view> encoding_text;
    std::optional<std::string_view> tags_given;
    std::optional<std::string_view> min_page_given;
    std::optional<std::string_view> shift_text;  // a number such as -12.34, even after a "-"
    std::optional<std::string_view> convert_text;
    std::optional<std::string_view> export_name;
    std::optional<std::string_view> lead_text;
    std::optional<std::string_view> at_lines_given;
    const std::pair<std::string_view, std::optional<std::string_view>*> value_options[] = {
        {"--threshold", &threshold_given},
        {"--interval", &interval_given},
        {"--encoding", &encoding_text},
        {"--tags", &tags_given},
        {"--shift", &shift_text},
        {"--convert", &convert_text},
        {"--min-page", &min_page_given},
        {"--export", &export_name},
        {"--lead", &lead_text},
        {"--at-lines", &at_lines_given},
    };
    bool remove_blank_lines = false;
    bool balance = false;
    bool check = false;
    bool timed_breaks = false;
    bool expand_repeats = false;
    bool in_place = false;
    bool keep_pages = false;
    const std::pair<std::string_view, bool*> flags[] = {
        {"--remove-blank-lines", &remove_blank_lines},
        {"--timed-breaks", &timed_breaks},
        {"--expand-repeats", &expand_repeats},
        {"--balance", &balance},
        {"--check", &check},
        {"--in-place", &in_place},
        {"-i", &in_place},
        {"--keep-pages", &keep_pages},
    };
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
        const auto value_option =
            std::find_if(std::begin(value_options), std::end(value_options),
                         [name](const auto& option) { return option.first == name; });
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [name](const auto& option) { return option.first == name; });
        if (value_option != std::end(value_options)) {
            if (has_inline_value) {
                *value_option->second = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                *value_option->second = args[++i];
            } else {
                return usage_error("option " + std::string(name) + " needs a value");
            }
        } else if (flag != std::end(flags) || name == "--help" || name == "--version") {
            if (has_inline_value) {
                return usage_error("option " + std::string(name) + " takes no value");
            }
            if (name == "--help" || name == "--version") {
                CommandLine result;
                result.outcome =
                    name == "--help" ? CommandLine::Outcome::help : CommandLine::Outcome::version;
                return result;
            }
            *flag->second = true;
        } else {
            return usage_error("unknown option " + std::string(arg));
        }
    }
    std::string_view threshold_text = threshold_given.value_or(text::DEFAULT_THRESHOLD);
    std::string_view interval_text = interval_given.value_or(text::DEFAULT_LINE_COUNT);
    // Values are names in any letter case, as --encoding's are.
    const std::string_view tags_text = named(tags_given.value_or("standard"), {"standard", "lrc"});
    if (convert_text) {
        convert_text = named(*convert_text, {"standard", "lrc"});
    }
    const std::string_view min_page_text = min_page_given.value_or(text::DEFAULT_MIN_PAGE);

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
        return bad_value("unknown tag form " + shown(tags_text) + " (the forms: standard, lrc)");
    }
    if (!lrc && (timed_breaks || expand_repeats)) {
        return usage_error(std::string(timed_breaks ? "--timed-breaks" : "--expand-repeats") +
                           " needs --tags lrc");
    }
    std::optional<text::SubtitleFormat> export_format;
    if (export_name) {
        export_format = text::subtitle_format_named(*export_name);
        if (!export_format) {
            return bad_value("unknown export format " + shown(*export_name) +
                             " (the formats: ass, srt, vtt)");
        }
    }
    // What --export cannot go with: each does something else with the text.
    const std::pair<std::string_view, bool> not_with_export[] = {
        {"--check", check},
        {"--shift", shift_text.has_value()},
        {"--convert", convert_text.has_value()},
        {"--remove-blank-lines", remove_blank_lines},
        {"--in-place", in_place},
    };
    // What makes the pages, which --keep-pages takes from the input as they are.
    const std::pair<std::string_view, bool> makes_pages[] = {
        {"--threshold", threshold_given.has_value()},
        {"--interval", interval_given.has_value()},
        {"--balance", balance},
    };
    if (!export_format && (keep_pages || lead_text)) {
        return usage_error(std::string(keep_pages ? "--keep-pages" : "--lead") + " needs --export");
    }
    for (const auto& [option, given] : not_with_export) {
        if (export_format && given) {
            return usage_error("--export cannot be used with " + std::string(option));
        }
    }
    for (const auto& [option, given] : makes_pages) {
        if (keep_pages && given) {
            return usage_error("--keep-pages exports the input's own pages: " +
                               std::string(option) + " has nothing to do");
        }
    }
    if (convert_text && *convert_text != "lrc" && *convert_text != "standard") {
        return bad_value("unknown tag form " + shown(*convert_text) +
                         " (the forms: standard, lrc)");
    }
    if (convert_text) {
        if (const auto conflict = convert_conflict(*convert_text, lrc, remove_blank_lines, check)) {
            return usage_error(*conflict);
        }
    }
    const std::string_view at_lines_text = at_lines_given.value_or("lyric");
    const bool at_lines_apart = names(at_lines_text, "apart");
    if (!at_lines_apart && !names(at_lines_text, "lyric")) {
        return bad_value("unknown reading of @ lines " + shown(at_lines_text) +
                         " (the readings: apart, lyric)");
    }
    const text::TagForm form = lrc ? text::TagForm::lrc : text::TagForm::standard;
    std::optional<text::Milliseconds> shift;
    if (shift_text) {
        shift = text::is_utf8(*shift_text) ? text::parse_shift(*shift_text, form) : std::nullopt;
        if (!shift) {
            return bad_value(
                "the --shift value must be seconds such as -0.35 or +12, with at most " +
                std::string(lrc ? "three" : "two") + " decimals: " + shown(*shift_text));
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
    text::TimingOptions timing;
    if (lead_text) {
        const std::optional<text::Milliseconds> lead =
            text::is_utf8(*lead_text) ? text::parse_shift(*lead_text, text::TagForm::standard)
                                      : std::nullopt;
        if (!lead || *lead < 0) {
            return bad_value(
                "the --lead value must be seconds of 0 or more such as 1 or 0.5, with at most "
                "two decimals: " +
                shown(*lead_text));
        }
        timing.lead = *lead;
    }
    // "auto": the suggestion, or the default where there is none.
    const bool threshold_auto = is_auto(threshold_text);
    if (threshold_auto) {
        threshold_text = text::DEFAULT_THRESHOLD;
    }
    const std::optional<text::Centiseconds> threshold = text::parse_threshold_utf8(threshold_text);
    if (!threshold) {
        return bad_value("閾値は mm:ss:SS (the threshold must be mm:ss:SS): " +
                         shown(threshold_text));
    }
    const std::optional<text::Centiseconds> min_page = text::parse_threshold_utf8(min_page_text);
    if (!min_page) {
        return bad_value("the minimum page time must be mm:ss:SS: " + shown(min_page_text));
    }
    const std::optional<text::LineCount> line_count = text::parse_interval_utf8(interval_text);
    if (!line_count) {
        return bad_value("the interval must be an integer: " + shown(interval_text));
    }

    InputEncoding input_encoding;
    if (encoding_text) {
        const std::optional<text::Encoding> encoding = text::encoding_from_name(*encoding_text);
        input_encoding.detect = !encoding && is_auto(*encoding_text);
        if (!encoding && !input_encoding.detect) {
            return bad_value("unknown encoding " + shown(*encoding_text) +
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
    result.options.export_format = export_format;
    result.options.keep_pages = keep_pages;
    result.options.timing = timing;
    result.options.input_encoding = input_encoding;
    result.options.in_place = in_place;
    if (!paths.empty() && paths.front() != "-") {
        result.options.paths.assign(paths.begin(), paths.end());
    }
    return result;
}

}  // namespace quilmere::format_tool
