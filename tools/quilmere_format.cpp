// quilmere-format: the window's auto-format (or its removal of blank lines) for a whole file,
// from the command line. Writes exactly the bytes that saving the window's output would write.
//
// The input is read twice, block by block: first only checked, so that nothing is written for an
// input that turns out not to be valid UTF-8 (or valid in the encoding that --encoding names),
// then transformed and written as it goes (a pipe is kept in between, out of memory once it is
// large: input_source.h). Memory stays small whatever the size of the input, and the output is
// never held whole; only --encoding auto holds the input whole, to tell its encoding, and
// --threshold auto, --balance, --check, --export and --expand-repeats, which need the whole
// text before the first line is decided (--check and --export hold the formatted text too: a
// page check and the timing model read the whole of it).

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "export_report.h"
#include "files/file_replacement.h"
#include "format_options.h"
#include "format_stream.h"
#include "input_source.h"
#include "output_sink.h"
#include "text/encoding/encoding_detection.h"
#include "text/encoding/file_codec.h"
#include "text/encoding/strict_decoder.h"
#include "text/lyrics/lines/repeat_lines.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/pauses/threshold_suggestion.h"
#include "text/lyrics/tags/format_defaults.h"
#include "text/lyrics/tags/time_tags.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using quilmere::files::FileReplacement;
using quilmere::files::IfMissing;
using quilmere::format_tool::CommandLine;
using quilmere::format_tool::FormatStream;
using quilmere::format_tool::InputSource;
using quilmere::format_tool::Options;
using quilmere::format_tool::OutputSink;
namespace text = quilmere::text;

constexpr std::string_view PROGRAM = "quilmere-format";

// --check found something in the output: the exit status is then 3.
bool found_problems = false;

// What --help prints after the usage line; the defaults are the text core's.
std::string help_text() {
    std::string help =
        "\n"
        "Puts blank lines into time-tagged lyrics and writes the result to standard output.\n"
        "Reads FILE, or standard input when FILE is absent or -.\n"
        "\n"
        "  --threshold TEXT      a pause of at least mm:ss:SS between two lines puts a blank\n"
        "                        line between them; auto: where the text's own pauses split\n"
        "                        into short and long ones, said on standard error (default ";
    help += text::DEFAULT_THRESHOLD;
    help += ")\n  --interval TEXT       a blank line after every this many lines (default ";
    help += text::DEFAULT_LINE_COUNT;
    help +=
        ")\n"
        "  --remove-blank-lines  only remove the blank lines, leaving the rest unchanged\n"
        "  --tags FORM           the form of the time tags: standard, [mm:ss:SS] (the\n"
        "                        default), or lrc, [mm:ss.xx] line tags and <mm:ss.xx> word\n"
        "                        tags, with header, empty timed and repeat lines\n"
        "  --timed-breaks        (lrc) where a pause breaks after a line that ends in a tag,\n"
        "                        add an empty timed line with that time before the blank line\n"
        "  --expand-repeats      (lrc) make each repeat line one line per time and sort the\n"
        "                        lines by time before formatting\n"
        "  --shift SECONDS       move every time of the input by this many seconds before\n"
        "                        formatting, such as -0.35 or +12 (two decimals; three with\n"
        "                        --tags lrc); refused, naming the lines, where a time would\n"
        "                        go below zero or, in the standard form, reach 100 minutes\n"
        "  --convert FORM        write the formatted output in the other form: lrc (from the\n"
        "                        standard form; N| prefixes dropped) or standard (with --tags\n"
        "                        lrc; header lines dropped, milliseconds cut to centiseconds,\n"
        "                        repeat lines refused); what was dropped is counted on\n"
        "                        standard error\n"
        "  --balance             cut the lines between two pause breaks into the fewest pages\n"
        "                        of at most the interval's lines, of sizes that differ by at\n"
        "                        most one, the longer first: 5 lines with --interval 4 give\n"
        "                        3 + 2, not 4 + 1\n"
        "  --check               print the page check's findings in the formatted text, one a\n"
        "                        line (LINE: short page, shown 1.20 s / tags out of order /\n"
        "                        starts 0.35 s before the line before it ends), instead of the\n"
        "                        text; the exit status is 3 when there are any\n"
        "  --min-page TEXT       for --check, the shortest time mm:ss:SS a page should be shown,\n"
        "                        from its first tag to the next page's first tag (default ";
    help += text::DEFAULT_MIN_PAGE;
    help +=
        ")\n"
        "  --at-lines READING    @key=value lines (ruby, song information): apart, kept apart\n"
        "                        from the lyrics, in no page, interval or pause, those before\n"
        "                        the first and after the last lyric line a block of their own;\n"
        "                        or lyric, read as lyric lines (the default)\n"
        "  --export FORMAT       write the formatted text as subtitles instead: ass (karaoke\n"
        "                        that wipes word by word), srt or vtt (WebVTT, with the\n"
        "                        words' times and ruby), one subtitle a page; refused, naming\n"
        "                        the lines, where the text has no timing; what was left out\n"
        "                        is counted on standard error\n"
        "  --keep-pages          (--export) export the input's own pages, its blank lines, as\n"
        "                        they are, without formatting it\n"
        "  --lead SECONDS        (--export) show a page this long before its first line sings,\n"
        "                        such as 0.5 (two decimals; default ";
    help += std::to_string(text::DEFAULT_LEAD / 1000);
    help += ".";
    help += std::to_string(100 + text::DEFAULT_LEAD / 10 % 100).substr(1);
    help +=
        ")\n"
        "  --encoding NAME       read the input in this encoding instead of UTF-8: utf-8,\n"
        "                        shift_jis or cp932 (both the Windows form), euc-jp,\n"
        "                        iso-2022-jp, utf-16le, utf-16be, gb18030, big5, cp949 or\n"
        "                        euc-kr (both CP949), in any letter case; auto tells it from\n"
        "                        the bytes and fails when it cannot\n"
        "  -i, --in-place        replace each FILE (several may be given) by its result, in\n"
        "                        UTF-8; a FILE that fails is named and left as it was\n"
        "  --help                show this help\n"
        "  --version             show the version\n";
    return help;
}

void report(std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(PROGRAM.size()), PROGRAM.data(),
                 static_cast<int>(message.size()), message.data());
}

// A closed pipe or a full disk must be reported, not end the program silently. Standard input
// and output carry bytes, untranslated.
void prepare_standard_streams() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

std::string describe(const std::optional<std::string>& path) {
    return path.value_or("standard input");
}

// The first reading: the whole input must be valid before a byte of output is written.
bool check_input(InputSource& input, const std::string& name, text::Encoding encoding) {
    bool valid = true;
    std::size_t error_offset = 0;
    if (encoding == text::Encoding::utf8) {
        text::Utf8Checker checker;
        for (std::string_view block = input.read(); !block.empty(); block = input.read()) {
            if (!checker.feed(block)) {
                break;
            }
        }
        valid = input.error() == 0 && !checker.failed() && checker.finish();
        error_offset = checker.error_offset();
    } else {
        text::StrictDecoder decoder(encoding);
        std::u16string scratch;
        for (std::string_view block = input.read(); !block.empty(); block = input.read()) {
            if (!decoder.feed(block, scratch)) {
                break;
            }
            scratch.clear();
        }
        valid = input.error() == 0 && !decoder.failed() && decoder.finish(scratch);
        error_offset = decoder.error_offset();
    }
    if (input.error() != 0) {
        report(name + ": " + std::strerror(input.error()));
        return false;
    }
    if (!valid) {
        report(name + ": not valid " + std::string(text::encoding_label(encoding)) +
               " (first bad sequence at byte " + std::to_string(error_offset + 1) + ")");
        return false;
    }
    return true;
}

// The rest of the input, whole; none, said on standard error, when it cannot be read.
std::optional<std::string> read_rest(InputSource& input, const std::string& name) {
    std::string bytes;
    for (std::string_view block = input.read(); !block.empty(); block = input.read()) {
        bytes += block;
    }
    if (input.error() != 0) {
        report(name + ": " + std::strerror(input.error()));
        return std::nullopt;
    }
    return bytes;
}

// The first reading for --encoding auto: the encoding told from the whole input, which is then
// known to be valid in it.
std::optional<text::Encoding> detect_input(InputSource& input, const std::string& name) {
    const std::optional<std::string> bytes = read_rest(input, name);
    if (!bytes) {
        return std::nullopt;
    }
    const text::Detection detection = text::detect_encoding(*bytes);
    if (!detection.candidates.empty()) {
        std::string names;
        for (std::size_t k = 0; k < detection.candidates.size(); ++k) {
            names += k == 0 ? "" : k + 1 == detection.candidates.size() ? " and " : ", ";
            names += text::encoding_option_name(detection.candidates[k]);
        }
        report(name + ": cannot tell the encoding: " + names +
               " each read the whole input (choose one with --encoding)");
        return std::nullopt;
    }
    if (!detection.encoding) {
        std::string found;
        for (const std::string& charset : detection.named) {
            found += (found.empty() ? "" : ", ") + charset;
        }
        report(name + ": cannot tell the encoding (" +
               (found.empty()
                    ? std::string("the detector names none")
                    : "the detector names " + found + "; none of these reads the whole input") +
               ")");
        return std::nullopt;
    }
    return detection.encoding;
}

// The second reading: transform and write block by block, decoded to UTF-8 where the input is
// in another encoding.
// Says on standard error why a shift or a conversion was refused (it has then written nothing)
// and what a conversion left out. False when refused.
bool report_rewrite(const FormatStream& stream, const std::string& name) {
    for (const std::string& message : stream.refusal()) {
        report(name + ": " + message);
    }
    for (const std::string& note : stream.notes()) {
        report(name + ": " + note);
    }
    return stream.refusal().empty();
}

bool format_input(InputSource& input, const std::string& name, const Options& options,
                  text::Encoding encoding, std::FILE* out, const std::string& out_name) {
    OutputSink sink(out, text::PLATFORM_LINE_TERMINATOR);
    FormatStream stream(options, sink);
    std::optional<text::StrictUtf8Decoder> decoder;
    if (encoding != text::Encoding::utf8) {
        decoder.emplace(encoding);
    }
    std::string utf8;
    bool valid = true;
    for (std::string_view block = input.read(); valid && !block.empty(); block = input.read()) {
        if (decoder) {
            utf8.clear();
            valid = decoder->feed(block, utf8) && stream.feed(utf8);
        } else {
            valid = stream.feed(block);
        }
    }
    if (valid && input.error() == 0 && decoder) {
        utf8.clear();
        valid = decoder->finish(utf8) && stream.feed(utf8);
    }
    valid = valid && input.error() == 0 && stream.finish();
    if (!sink.flush()) {
        report("cannot write " + out_name + ": " + std::strerror(sink.error()));
        return false;
    }
    // Only an input that fails or changes between the two readings gets here, when part of the
    // output may already be written.
    if (input.error() != 0) {
        report(name + ": " + std::strerror(input.error()));
        return false;
    }
    if (!valid) {
        report(name + ": changed while being read");
        return false;
    }
    return report_rewrite(stream, name);
}

// The second reading, whole and in UTF-8, for what needs the whole text before the first byte
// of output: the suggested threshold and the page check.
std::optional<std::string> read_whole(InputSource& input, const std::string& name,
                                      text::Encoding encoding) {
    std::optional<std::string> bytes = read_rest(input, name);
    if (!bytes) {
        return std::nullopt;
    }
    if (encoding == text::Encoding::utf8) {
        if (!text::is_utf8(*bytes)) {
            report(name + ": changed while being read");
            return std::nullopt;
        }
        return bytes;
    }
    text::StrictUtf8Decoder decoder(encoding);
    std::string utf8;
    if (!decoder.feed(*bytes, utf8) || !decoder.finish(utf8)) {
        report(name + ": changed while being read");
        return std::nullopt;
    }
    return utf8;
}

// --threshold auto: the threshold that the pauses of the text to be formatted suggest, or the
// default one, said on standard error either way.
text::Centiseconds suggested_threshold(const std::string& utf8, const Options& options,
                                       const std::string& prefix) {
    const text::ThresholdAdvice advice =
        options.format.expands_repeats()
            ? text::suggest_threshold(
                  text::expand_repeat_lines_utf8(utf8, options.format.at_lines_apart),
                  options.format.reading_rules())
            : text::suggest_threshold(utf8, options.format.reading_rules());
    if (advice.suggestion) {
        const text::Centiseconds threshold = advice.suggestion->threshold / 10;
        report(prefix + "threshold " + text::threshold_text(threshold) + " (suggested)");
        return threshold;
    }
    std::string why;
    if (advice.reason == text::NoSuggestion::too_few) {
        why = "only " + std::to_string(advice.pauses) +
              (advice.pauses == 1 ? " pause" : " pauses") + ", at least " +
              std::to_string(text::FEWEST_PAUSES_TO_SUGGEST) + " needed";
    } else {
        why = "the pauses do not fall into two groups a quarter apart";
    }
    report(prefix + "threshold " + text::threshold_text(options.format.threshold) +
           " (none suggested: " + why + ")");
    return options.format.threshold;
}

// The formatted text of a whole UTF-8 input, into `sink`.
bool format_whole(const std::string& utf8, const std::string& name, const Options& options,
                  OutputSink& sink) {
    FormatStream stream(options, sink);
    return stream.feed(utf8) && stream.finish() && report_rewrite(stream, name);
}

// --export: the subtitles of the formatted text, or of the input's own pages with --keep-pages,
// to `out`; nothing is written when the export is refused.
bool export_whole(const std::string& utf8, const std::string& name, const Options& options,
                  std::FILE* out, const std::string& out_name) {
    std::string formatted;
    if (!options.keep_pages) {
        OutputSink collected(formatted);
        if (!format_whole(utf8, name, options, collected)) {
            return false;
        }
        collected.flush();
    }
    const quilmere::format_tool::ExportOutcome outcome =
        quilmere::format_tool::export_text(options.keep_pages ? utf8 : formatted, options,
                                           options.keep_pages ? "line" : "output line");
    for (const std::string& message : outcome.refusal) {
        report(name + ": " + message);
    }
    for (const std::string& note : outcome.notes) {
        report(name + ": " + note);
    }
    if (!outcome.refusal.empty()) {
        return false;
    }
    // Subtitle files end their lines with LF on every platform.
    OutputSink sink(out, "\n");
    sink.add(outcome.subtitles);
    if (!sink.flush()) {
        report("cannot write " + out_name + ": " + std::strerror(sink.error()));
        return false;
    }
    return true;
}

// Reads the input (a file, or standard input when there is no path), checks it whole and
// writes its formatted text to `out`. False, with a message, on any failure.
bool format_one(const Options& options, const std::optional<std::string>& path, std::FILE* out,
                const std::string& out_name) {
    const std::string name = describe(path);
    InputSource input(path);
    text::Encoding encoding = options.input_encoding.encoding;
    if (options.input_encoding.detect) {
        const std::optional<text::Encoding> detected = detect_input(input, name);
        if (!detected) {
            return false;
        }
        encoding = *detected;
    } else if (!check_input(input, name, encoding)) {
        return false;
    }
    if (!input.rewind()) {
        report(name + ": " + std::strerror(input.error()));
        return false;
    }
    if (!options.threshold_auto && !options.check && !options.export_format) {
        return format_input(input, name, options, encoding, out, out_name);
    }
    const std::optional<std::string> utf8 = read_whole(input, name, encoding);
    if (!utf8) {
        return false;
    }
    Options whole = options;
    if (options.threshold_auto && !options.remove_blank_lines) {
        whole.format.threshold =
            suggested_threshold(*utf8, options, options.in_place ? name + ": " : "");
    }
    if (options.export_format) {
        return export_whole(*utf8, name, whole, out, out_name);
    }
    if (!options.check) {
        OutputSink sink(out, text::PLATFORM_LINE_TERMINATOR);
        const bool done = format_whole(*utf8, name, whole, sink);
        if (!sink.flush()) {
            report("cannot write " + out_name + ": " + std::strerror(sink.error()));
            return false;
        }
        return done;
    }
    // --check: the findings in the formatted text, one a line, instead of the text.
    std::string formatted;
    OutputSink collected(formatted);
    if (!format_whole(*utf8, name, whole, collected)) {
        return false;
    }
    collected.flush();
    const std::vector<text::PageFinding> findings = text::check_pages(
        formatted, options.format.reading_rules(), text::to_milliseconds(options.min_page));
    OutputSink sink(out, text::PLATFORM_LINE_TERMINATOR);
    for (const text::PageFinding& finding : findings) {
        std::string line = std::to_string(finding.line + 1) + ": ";
        switch (finding.kind) {
            case text::FindingKind::short_page:
                line += "short page, shown " + text::finding_seconds(finding) + " s";
                break;
            case text::FindingKind::tags_out_of_order:
                line += "tags out of order";
                break;
            case text::FindingKind::overlap:
                line += "starts " + text::finding_seconds(finding) +
                        " s before the line before it ends";
                break;
        }
        sink.add(line + "\n");
    }
    if (!sink.flush()) {
        report("cannot write " + out_name + ": " + std::strerror(sink.error()));
        return false;
    }
    found_problems = found_problems || !findings.empty();
    return true;
}

// --in-place: each file replaced by its formatted text, or left as it was when anything fails.
int format_in_place(const Options& options) {
    bool all_done = true;
    for (const std::string& path : options.paths) {
        // Only regular files that exist: a missing one is named, not created, and a FIFO or a
        // device is named before it is read.
        FileReplacement replacement(path, IfMissing::fail);
        if (replacement.stream() == nullptr) {
            report(path + ": " + quilmere::files::error_text(replacement.error()));
            all_done = false;
            continue;
        }
        if (!format_one(options, path, replacement.stream(), path)) {
            all_done = false;
            continue;
        }
        if (!replacement.commit()) {
            report(path + ": cannot replace the file: " +
                   quilmere::files::error_text(replacement.error()));
            all_done = false;
        }
    }
    return all_done ? 0 : 1;
}

int run(int argc, char** argv) {
    const CommandLine command_line = quilmere::format_tool::parse_command_line(
        std::span<const char* const>(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0));
    switch (command_line.outcome) {
        case CommandLine::Outcome::help:
            std::printf("%.*s\n%s", static_cast<int>(quilmere::format_tool::USAGE.size()),
                        quilmere::format_tool::USAGE.data(), help_text().c_str());
            return std::fflush(stdout) == 0 ? 0 : 1;
        case CommandLine::Outcome::version:
            std::printf("%.*s %s\n", static_cast<int>(PROGRAM.size()), PROGRAM.data(),
                        QUILMERE_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case CommandLine::Outcome::usage_error:
            report(command_line.message);
            std::fprintf(stderr, "%.*s\n", static_cast<int>(quilmere::format_tool::USAGE.size()),
                         quilmere::format_tool::USAGE.data());
            return 2;
        case CommandLine::Outcome::bad_value:
            report(command_line.message);
            return 2;
        case CommandLine::Outcome::run:
            break;
    }
    const Options& options = command_line.options;
    if (options.in_place) {
        return format_in_place(options);
    }
    const std::optional<std::string> path =
        options.paths.empty() ? std::nullopt : std::optional<std::string>(options.paths.front());
    if (!format_one(options, path, stdout, "standard output")) {
        return 1;
    }
    return found_problems ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    prepare_standard_streams();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        report("out of memory");
        return 1;
    }
}
