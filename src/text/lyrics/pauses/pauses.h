#pragma once

// The pauses of a lyric text as the formatter measures them, and why each blank line of a
// formatted text is there. The formatter takes its own decisions through pause_between and
// break_after below, so that whatever shows the pauses agrees with what the formatter does.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

// The pause from a line whose last tag is `last` to the next non-blank line, whose first tag
// is `next_first`; none when either line has no tag. Tag values are below 10^6, so the
// difference cannot overflow. Negative when the next line starts before this one ends.
constexpr std::optional<Centiseconds> pause_between(std::optional<Centiseconds> last,
                                                    std::optional<Centiseconds> next_first) {
    if (!last || !next_first) {
        return std::nullopt;
    }
    return *next_first - *last;
}

// Whether a pause starts a new stanza: it does from the threshold on, the threshold included.
constexpr bool is_pause_break(std::optional<Centiseconds> pause, Centiseconds threshold) {
    return pause && *pause >= threshold;
}

// Why a blank line follows a line: the pause after it, or the count of lines since the last
// blank line. A pause that reaches the threshold is the reason even where the count would
// have broken too.
// `headers` sets a block apart: in the LRC form the header lines at the start of a text, and
// with @ lines set apart the header and @ lines before the first lyric line, and the lines after
// the last lyric line (and its empty timed lines) where they hold an @ line.
enum class BreakReason : unsigned char { none, pause, count, headers };

// The formatter's decision after a non-blank line that another non-blank line follows.
// `pair` counts the lines since the last blank line, this one included; a blank line sets it
// back to 0, so that a pause break restarts the count.
constexpr BreakReason break_after(std::optional<Centiseconds> pause, Centiseconds threshold,
                                  LineCount line_count, LineCount& pair) {
    BreakReason reason = BreakReason::none;
    if (is_pause_break(pause, threshold)) {
        reason = BreakReason::pause;
        pair = 0;
    }
    if (pair >= line_count) {
        if (reason == BreakReason::none) {
            reason = BreakReason::count;
        }
        pair = 0;
    }
    return reason;
}

// The first and last tags of one line as the formatter reads them, for a caller that looks at
// a few lines only, such as the lines in view. The line ends at its first line break, if any.
LineTimes line_times(std::u16string_view line);
LineTimes line_times(std::string_view line);

// A time in seconds with two decimals, as the user reads pauses and thresholds: 325 gives
// "3.25", -5 gives "-0.05".
std::string seconds_text(Centiseconds centiseconds);

// The same for a time in milliseconds, exactly: two decimals where they say it all, three
// otherwise, so that 2095 ("2.095") is never read as reaching 2.10. 1500 gives "1.50".
std::string milliseconds_text(Milliseconds milliseconds);

// A non-blank line and the pause after it.
struct LinePause {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first code unit in the text
    // To the next non-blank line; none after the last one and where either line has no tag.
    std::optional<Centiseconds> pause;
    friend bool operator==(const LinePause&, const LinePause&) = default;
};

// Every non-blank line of a text, in order, with the pause after it. Lines are cut as
// split_lines cuts them; offsets count UTF-16 code units (a lone surrogate is an ordinary
// character) or bytes of UTF-8 that has been checked to be well-formed.
std::vector<LinePause> line_pauses(std::u16string_view text);
std::vector<LinePause> line_pauses(std::string_view text);

// A blank line that format_stanzas puts in, and why.
struct StanzaBreak {
    std::size_t after = 0;  // the line it follows, as an index into the line_pauses list
    BreakReason reason = BreakReason::none;  // pause or count, never none
    std::optional<Centiseconds> pause;       // the pause after that line, whatever the reason
    friend bool operator==(const StanzaBreak&, const StanzaBreak&) = default;
};

// The blank lines that format_stanzas(text, threshold, line_count) puts in, in order, from
// line_pauses(text): one after line_pauses(text)[after] for each.
std::vector<StanzaBreak> stanza_breaks(std::span<const LinePause> lines, Centiseconds threshold,
                                       LineCount line_count);

// How many there are, without the list: cheap enough to follow a threshold as it changes.
std::size_t count_stanza_breaks(std::span<const LinePause> lines, Centiseconds threshold,
                                LineCount line_count);

// What explains a blank line of a text as it stands: a pause, the count, or neither (typed
// by hand).
enum class BlankLineCause : unsigned char { pause, count, by_hand };

struct BlankLineReason {
    std::size_t line = 0;   // its index among all lines of the text
    std::size_t start = 0;  // offset of its first code unit in the text
    BlankLineCause cause = BlankLineCause::by_hand;
    // The pause between the non-blank lines around it; none before the first non-blank line,
    // after the last, and where either has no tag.
    std::optional<Centiseconds> pause;
    friend bool operator==(const BlankLineReason&, const BlankLineReason&) = default;
};

// Every blank line of a text, such as the output after edits by hand, and what explains it
// under `threshold` and `line_count`. Where format_stanzas, given this very text, would put a
// blank line between two non-blank lines, the first blank line between them has that blank
// line's reason; every other blank line is by hand. So on an untouched result of
// format_stanzas with the same values every blank line is explained, as stanza_breaks does.
std::vector<BlankLineReason> explain_blank_lines(std::u16string_view text, Centiseconds threshold,
                                                 LineCount line_count);
std::vector<BlankLineReason> explain_blank_lines(std::string_view text, Centiseconds threshold,
                                                 LineCount line_count);

// The same measures for either tag form, in milliseconds, read as the rules say: a form alone
// reads @ lines as lyric lines, and the standard form then gives what the measures above give,
// times ten, with every line a lyric line. With @ lines set apart they are at_line lines, in
// either form: the pause after a lyric line runs to the next lyric line over them, and an @ line
// ends a lyric line's empty timed lines.

// A non-blank line, its kind and the pause after it.
struct FormLinePause {
    std::size_t line = 0;   // its index among all lines of the text, blank ones included
    std::size_t start = 0;  // offset of its first code unit in the text
    LineKind kind = LineKind::lyric;
    // After a lyric line, to the first tag of the next lyric or repeat line (header, empty
    // timed and @ lines between are passed over). None after the last one, after every other kind
    // of line, and where either line repeats or has no tag.
    std::optional<Milliseconds> pause;
    // The line's end is unknown, so the pause runs from its first tag: the interval between
    // the two starts. Compared with the threshold like any pause.
    bool interval = false;
    friend bool operator==(const FormLinePause&, const FormLinePause&) = default;
};

std::vector<FormLinePause> line_pauses(std::u16string_view text, ReadingRules rules);
std::vector<FormLinePause> line_pauses(std::string_view text, ReadingRules rules);

// A blank line that format_stanzas puts in, and why.
struct FormStanzaBreak {
    std::size_t after = 0;  // the line it follows, as an index into the line_pauses list
    // The lyric or repeat line whose pause or count explains it, as an index into that list:
    // `after` itself, or the line before the empty timed lines that it follows. For headers,
    // the line it follows, as `after`.
    std::size_t line = 0;
    BreakReason reason = BreakReason::none;  // pause, count or headers, never none
    friend bool operator==(const FormStanzaBreak&, const FormStanzaBreak&) = default;
};

// The blank lines that format_stanzas puts in with `threshold` in milliseconds (a centisecond
// threshold times ten, see to_milliseconds), in order.
// With `balance`, as format_stanzas puts them in with balanced pages (see balanced_pages.h).
std::vector<FormStanzaBreak> stanza_breaks(std::span<const FormLinePause> lines,
                                           Milliseconds threshold, LineCount line_count,
                                           bool balance = false);
std::size_t count_stanza_breaks(std::span<const FormLinePause> lines, Milliseconds threshold,
                                LineCount line_count, bool balance = false);

// A blank line of a text as it stands and what explains it: reason none when typed by hand.
struct FormBlankLineReason {
    std::size_t line = 0;   // its index among all lines of the text
    std::size_t start = 0;  // offset of its first code unit in the text
    BreakReason reason = BreakReason::none;
    // The pause between the lyric or repeat lines around it, as line_pauses gives it.
    std::optional<Milliseconds> pause;
    bool interval = false;
    friend bool operator==(const FormBlankLineReason&, const FormBlankLineReason&) = default;
};

// explain_blank_lines for either form: where format_stanzas, given this very text, would put a
// blank line, the first blank line there has that blank line's reason. With `balance`, where it
// would with balanced pages.
std::vector<FormBlankLineReason> explain_blank_lines(std::u16string_view text, ReadingRules rules,
                                                     Milliseconds threshold, LineCount line_count,
                                                     bool balance = false);
std::vector<FormBlankLineReason> explain_blank_lines(std::string_view text, ReadingRules rules,
                                                     Milliseconds threshold, LineCount line_count,
                                                     bool balance = false);

}  // namespace quilmere::text
