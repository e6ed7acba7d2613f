// quilmere-format: the window's auto-format (or its removal of blank lines) for a whole file,
// from the command line. Writes exactly the bytes that saving the window's output would write.
//
// The input is read twice, block by block: first only checked, so that nothing is written for an
// input that turns out not to be valid UTF-8, then transformed and written as it goes. Memory
// stays small whatever the size of the file, and the output is never held whole.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "format_options.h"
#include "format_stream.h"
#include "input_source.h"
#include "output_sink.h"
#include "text/file_codec.h"
#include "text/format_defaults.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using quilmere::format_tool::CommandLine;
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
        "  --help                show this help\n";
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
bool check_input(InputSource& input, const std::optional<std::string>& path) {
    text::Utf8Checker checker;
    for (std::string_view block = input.read(); !block.empty(); block = input.read()) {
        if (!checker.feed(block)) {
            break;
        }
    }
    if (input.error() != 0) {
        report(describe(path) + ": " + std::strerror(input.error()));
        return false;
    }
    if (checker.failed() || !checker.finish()) {
        report(describe(path) + ": not valid UTF-8 (first bad sequence at byte " +
               std::to_string(checker.error_offset()) + ")");
        return false;
    }
    return true;
}

// The second reading: transform and write block by block.
int format_input(InputSource& input, const Options& options) {
    OutputSink sink(stdout, text::PLATFORM_LINE_TERMINATOR);
    FormatStream stream(options, sink);
    bool valid = true;
    for (std::string_view block = input.read(); valid && !block.empty(); block = input.read()) {
        valid = stream.feed(block);
    }
    valid = valid && input.error() == 0 && stream.finish();
    if (!sink.flush()) {
        report(std::string("cannot write standard output: ") + std::strerror(sink.error()));
        return 1;
    }
    // Only an input that fails or changes between the two readings gets here, when part of the
    // output may already be written.
    if (input.error() != 0) {
        report(describe(options.path) + ": " + std::strerror(input.error()));
        return 1;
    }
    if (!valid) {
        report(describe(options.path) + ": changed while being read");
        return 1;
    }
    return 0;
}

int run(int argc, char** argv) {
    const CommandLine command_line = quilmere::format_tool::parse_command_line(
        std::span<const char* const>(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0));
    switch (command_line.outcome) {
        case CommandLine::Outcome::help:
            std::printf("%.*s\n%s", static_cast<int>(quilmere::format_tool::USAGE.size()),
                        quilmere::format_tool::USAGE.data(), help_text().c_str());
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

    InputSource input(options.path);
    if (!check_input(input, options.path)) {
        return 1;
    }
    if (!input.rewind()) {
        report(describe(options.path) + ": " + std::strerror(input.error()));
        return 1;
    }
    return format_input(input, options);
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
