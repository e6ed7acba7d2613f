// quilmere-format: the window's auto-format (or its removal of blank lines) for a whole file,
// from the command line. Writes exactly the bytes that saving the window's output would write.
//
// The input is read twice, block by block: first only checked, so that nothing is written for an
// input that turns out not to be valid UTF-8 (or valid in the encoding that --encoding names),
// then transformed and written as it goes. Memory stays small whatever the size of the file,
// and the output is never held whole; only --encoding auto holds the input whole, to tell its
// encoding.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "file_replacement.h"
#include "format_options.h"
#include "format_stream.h"
#include "input_source.h"
#include "output_sink.h"
#include "text/encoding/encoding_detection.h"
#include "text/encoding/file_codec.h"
#include "text/encoding/strict_decoder.h"
#include "text/lyrics/format_defaults.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using quilmere::format_tool::CommandLine;
using quilmere::format_tool::FileReplacement;
using quilmere::format_tool::FormatStream;
using quilmere::format_tool::InputSource;
using quilmere::format_tool::Options;
using quilmere::format_tool::OutputSink;
namespace text = quilmere::text;

constexpr std::string_view PROGRAM = "quilmere-format";

// What --help prints after the usage line; the defaults are the text core's.
std::string help_text() {
    std::string help =
        "\n"
        "Puts blank lines into time-tagged lyrics and writes the result to standard output.\n"
        "Reads FILE, or standard input when FILE is absent or -.\n"
        "\n"
        "  --threshold TEXT      a pause of at least mm:ss:SS between two lines puts a blank\n"
        "                        line between them (default ";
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
               " (first bad sequence at byte " + std::to_string(error_offset) + ")");
        return false;
    }
    return true;
}

// The first reading for --encoding auto: the encoding told from the whole input, which is then
// known to be valid in it.
std::optional<text::Encoding> detect_input(InputSource& input, const std::string& name) {
    std::string bytes;
    for (std::string_view block = input.read(); !block.empty(); block = input.read()) {
        bytes += block;
    }
    if (input.error() != 0) {
        report(name + ": " + std::strerror(input.error()));
        return std::nullopt;
    }
    const text::Detection detection = text::detect_encoding(bytes);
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
    return format_input(input, name, options, encoding, out, out_name);
}

// --in-place: each file replaced by its formatted text, or left as it was when anything fails.
int format_in_place(const Options& options) {
    bool all_done = true;
    for (const std::string& path : options.paths) {
        FileReplacement replacement(path);
        if (replacement.stream() == nullptr) {
            report(path + ": " + std::strerror(replacement.error()));
            all_done = false;
            continue;
        }
        if (!format_one(options, path, replacement.stream(), path)) {
            all_done = false;
            continue;
        }
        if (!replacement.commit()) {
            report(path + ": cannot replace the file: " + std::strerror(replacement.error()));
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
    return format_one(options, path, stdout, "standard output") ? 0 : 1;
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
