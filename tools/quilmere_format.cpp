// quilmere-format: the window's auto-format (or its removal of blank lines) for a whole file,
// from the command line. Writes exactly the bytes that saving the window's output would write.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "format_options.h"
#include "text/file_codec.h"
#include "text/stanza_formatter.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/stat.h>
#endif

namespace {

using quilmere::format_tool::CommandLine;
using quilmere::format_tool::Options;
namespace text = quilmere::text;

constexpr std::string_view PROGRAM = "quilmere-format";

constexpr std::string_view HELP =
    "\n"
    "Puts blank lines into time-tagged lyrics and writes the result to standard output.\n"
    "Reads FILE, or standard input when FILE is absent or -.\n"
    "\n"
    "  --threshold TEXT      a pause of at least mm:ss:SS between two lines puts a blank\n"
    "                        line between them (default 00:02:10)\n"
    "  --interval TEXT       a blank line after every this many lines (default 2)\n"
    "  --remove-blank-lines  only remove the blank lines, leaving the rest unchanged\n"
    "  --help                show this help\n";

void report(std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(PROGRAM.size()), PROGRAM.data(),
                 static_cast<int>(message.size()), message.data());
}

// Writing happens only when the whole output is ready; a closed pipe or a full disk must be
// reported, not end the program silently. Standard input and output carry bytes, untranslated.
void prepare_standard_streams() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

// Size of standard input when it is a regular file, so that its text is allocated once.
std::size_t standard_input_size() {
#ifndef _WIN32
    struct stat info {};
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        return static_cast<std::size_t>(info.st_size);
    }
#endif
    return 0;
}

text::ReadResult read_input(const Options& options) {
    if (options.path) {
        return text::read_text_file(*options.path);
    }
    return text::read_text_stream(stdin, standard_input_size());
}

// The output's encoded bytes. The formatter hands over views into the input, which are
// encoded straight away, so no second full text of code points is ever held.
std::string make_output(std::u32string_view input, const Options& options) {
    std::string out;
    // Room for the worst case, which only reserves addresses and spares the copies of a growing
    // string: at most four bytes for each code point of the input, a line break (one code
    // point) becoming at most two terminators.
    out.reserve(input.size() * 4);
    const auto append = [&out](std::u32string_view piece) {
        text::append_encoded_text(piece, text::PLATFORM_LINE_TERMINATOR, out);
    };
    if (options.remove_blank_lines) {
        text::emit_non_blank_lines(input, append);
    } else {
        text::emit_stanzas(input, options.threshold, options.line_count, append);
    }
    return out;
}

int run(int argc, char** argv) {
    const CommandLine command_line = quilmere::format_tool::parse_command_line(
        std::span<const char* const>(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0));
    switch (command_line.outcome) {
        case CommandLine::Outcome::help:
            std::printf("%.*s\n%.*s", static_cast<int>(quilmere::format_tool::USAGE.size()),
                        quilmere::format_tool::USAGE.data(), static_cast<int>(HELP.size()),
                        HELP.data());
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
    const std::string input_name = options.path.value_or("standard input");

    text::ReadResult input = read_input(options);
    switch (input.error) {
        case text::ReadResult::Error::cannot_read:
            report(input_name + ": " + std::strerror(input.system_error));
            return 1;
        case text::ReadResult::Error::invalid_utf8:
            report(input_name + ": not valid UTF-8 (first bad sequence at byte " +
                   std::to_string(input.error_offset) + ")");
            return 1;
        case text::ReadResult::Error::none:
            break;
    }

    const std::string output = make_output(input.text, options);
    input.text = std::u32string();

    errno = 0;
    const bool written =
        (output.empty() || std::fwrite(output.data(), 1, output.size(), stdout) == output.size()) &&
        std::fflush(stdout) == 0;
    if (!written) {
        report(std::string("cannot write standard output: ") +
               std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return 0;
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
