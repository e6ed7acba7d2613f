#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/time_tags.h"

namespace quilmere::format_tool {

inline constexpr std::string_view USAGE =
    "usage: quilmere-format [--threshold TEXT] [--interval TEXT] [--remove-blank-lines] [FILE]";

// What the command line asks for, once every value has been checked.
struct Options {
    text::Centiseconds threshold = 0;
    text::LineCount line_count = 0;
    bool remove_blank_lines = false;
    std::optional<std::string> path;  // nothing: standard input (no FILE, or "-")
};

struct CommandLine {
    enum class Outcome {
        run,          // `options` hold the checked values
        help,         // --help
        usage_error,  // unknown option, missing value, second FILE, option not UTF-8
        bad_value,    // malformed threshold or an interval that is no integer
    };
    Outcome outcome = Outcome::run;
    Options options;
    std::string message;  // for the two errors: what to tell the user, without the program name
};

// Reads the arguments after the program name. Unknown options and missing values are reported
// in the order they come; --help wins over the checks of the threshold and the interval, which
// happen once the whole line has been read, whether or not --remove-blank-lines is given.
CommandLine parse_command_line(std::span<const char* const> args);

}  // namespace quilmere::format_tool
