#pragma once

#include <optional>
#include <string_view>

#include "text/lyrics/piece_sink.h"
#include "text/lyrics/time_tags.h"

namespace quilmere::text {

// The two whole-text transforms, on the editors' UTF-16 text and on UTF-8 bytes that have been
// checked to be well-formed. Each hands its output to `sink` as it is made: every kept line (a
// view into the input) and the "\n" or "\n\n" between lines, so that a caller builds the output
// in the form it needs without a second copy. In UTF-16, a surrogate that is not part of a pair
// is an ordinary character.

// Drops blank lines, trims line ends and puts one empty line after every `line_count`-th line
// and wherever the pause to the next line's first tag reaches `threshold` centiseconds.
void format_stanzas(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                    Utf16Sink sink);

// The non-blank lines, unchanged, joined with LF.
void drop_blank_lines(std::u16string_view input, Utf16Sink sink);
void drop_blank_lines_utf8(std::string_view input, Utf8Sink sink);

// format_stanzas for a text that arrives in parts, such as a large file read block by block, so
// that the text never has to be held whole. Every part but the last ends just after a line
// break; the pieces of all parts are those that format_stanzas gives for the parts joined.
class StanzaEmitter {
  public:
    StanzaEmitter(Centiseconds threshold, LineCount line_count)
        : threshold_(threshold), line_count_(line_count) {}

    void add_utf16(std::u16string_view part, Utf16Sink sink);
    void add_utf8(std::string_view part, Utf8Sink sink);

  private:
    enum class Before { nothing, line_break, blank_line };
    // What goes before the next kept line, whose first and last tags are given; keeps what the
    // decision after that line needs.
    Before next_line(std::optional<Centiseconds> first, std::optional<Centiseconds> last);
    template <class Text, class Sink>
    void add_lines(Text part, Sink sink);

    Centiseconds threshold_;
    LineCount line_count_;
    // What the decision after a line needs to know of the lines before it.
    bool have_previous_ = false;
    std::optional<Centiseconds> previous_last_;
    LineCount pair_ = 0;
};

}  // namespace quilmere::text
