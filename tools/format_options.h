#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding/text_encoding.h"
#include "text/lyrics/export/subtitle_export.h"
#include "text/lyrics/formatting/format_request.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::format_tool {

inline constexpr std::string_view USAGE =
    "usage: quilmere-format [--threshold TEXT] [--interval TEXT] [--remove-blank-lines]\n"
    "                       [--tags standard|lrc [--timed-breaks] [--expand-repeats]]\n"
    "                       [--shift SECONDS] [--convert lrc|standard]\n"
    "                       [--balance] [--check [--min-page TEXT]] [--at-lines apart|lyric]\n"
    "                       [--export ass|srt|vtt [--keep-pages] [--lead SECONDS]]\n"
    "                       [--encoding NAME] [FILE | --in-place FILE...]";

// How the input is read: strict UTF-8 unless --encoding names another encoding or asks for it
// to be told from the bytes.
struct InputEncoding {
    text::Encoding encoding = text::Encoding::utf8;
    bool detect = false;  // --encoding auto
};

// What the command line asks for, once every value has been checked.
struct Options {
    // --threshold, --interval, --tags, --timed-breaks and --expand-repeats (both LRC form
    // only), --balance (pages of even sizes within each stretch between pause breaks) and
    // --at-lines apart (@ lines kept apart from the lyrics; lyric, the default, reads them as
    // lyric lines).
    text::FormatRequest format;
    // --threshold auto: the threshold that the text's own pauses suggest; `format.threshold`
    // where there is none.
    bool threshold_auto = false;
    bool remove_blank_lines = false;          // instead of the format
    std::optional<text::Milliseconds> shift;  // every tag of the input moved before formatting
    std::optional<text::TagForm> convert;     // the formatted output taken to the other form
    bool check = false;                       // the findings of the page check instead of the text
    text::Centiseconds min_page = 0;
    // The formatted text (or with `keep_pages` the input as it is) exported as subtitles, with
    // the timing model's lead, instead of the text.
    std::optional<text::SubtitleFormat> export_format;
    bool keep_pages = false;
    text::TimingOptions timing;
    InputEncoding input_encoding;
    bool in_place = false;  // each FILE is replaced by its output
    std::vector<std::string>
        paths;  // none: standard input (no FILE, or "-"); several only in place
};

struct CommandLine {
    enum class Outcome {
        run,          // `options` hold the checked values
        help,         // --help
        version,      // --version
        usage_error,  // unknown option, missing value, second FILE, option not UTF-8, an LRC
                      // choice without --tags lrc, --convert to the form read or with an option
                      // it cannot follow, --export with an option that does something else with
                      // the text, --keep-pages with one that makes pages, either of --keep-pages
                      // and --lead without --export
        bad_value,    // malformed threshold, minimum page time, shift or lead, an interval that
                      // is no integer, unknown encoding, tag form, export format or reading of @
                      // lines
    };
    Outcome outcome = Outcome::run;
    Options options;
    std::string message;  // for the two errors: what to tell the user, without the program name
};

// Reads the arguments after the program name. Unknown options and missing values are reported
// in the order they come; --help and --version win over the checks of the threshold, the
// interval and the encoding, which happen once the whole line has been read, whether or not
// --remove-blank-lines is given.
CommandLine parse_command_line(std::span<const char* const> args);

}  // namespace quilmere::format_tool
