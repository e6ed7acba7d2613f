#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/lyrics/formatting/balanced_pages.h"
#include "text/lyrics/lines/piece_sink.h"
#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/pauses/lrc_pause_walk.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

// The two whole-text transforms, on the editors' UTF-16 text and on UTF-8 bytes that have been
// checked to be well-formed. Each hands its output to `sink` as it is made: every kept line (a
// view into the input) and the "\n" or "\n\n" between lines, so that a caller builds the output
// in the form it needs without a second copy. In UTF-16, a surrogate that is not part of a pair
// is an ordinary character.

// How a text's tags are read, and what the LRC form adds.
struct FormOptions {
    constexpr FormOptions(TagForm form = TagForm::standard, bool timed_breaks = false,
                          bool balance = false, bool at_lines_apart = false)
        : form(form),
          timed_breaks(timed_breaks),
          balance(balance),
          at_lines_apart(at_lines_apart) {}

    TagForm form;
    // LRC form only: where a pause breaks after a lyric line whose last tag ends it, with text
    // before that tag, and no empty timed line follows it, one is added with that tag's time,
    // "[" + the inside of the tag + "]", so that players clear the screen there.
    bool timed_breaks;
    // The interval is the most lines a page may hold, and the lines between two pause breaks
    // are cut into pages of sizes that differ by at most one (see balanced_pages.h). Pause
    // breaks stay where they are.
    bool balance;
    // @ lines (at_lines.h) belong to no page, in either form: they count towards no interval and
    // take part in no pause. Header and @ lines before the first lyric line form one block with
    // a blank line after it; the lines after the last lyric line and its empty timed lines form
    // one with a blank line before it where they hold an @ line; @ lines elsewhere stay where
    // they are, after the blank line that the lyric line before them is due.
    bool at_lines_apart;

    ReadingRules rules() const { return {form, at_lines_apart}; }
};

// Drops blank lines, trims line ends and puts one empty line after every `line_count`-th line
// and wherever the pause to the next line's first tag reaches `threshold` centiseconds.
void format_stanzas(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                    Utf16Sink sink);

// The same in either tag form. In the LRC form only lyric and repeat lines count; the pause after
// a lyric line runs from its end (or its first tag, where its end is unknown) to the first tag of
// the next lyric line, in milliseconds against the threshold times ten; the blank line goes after
// the line's empty timed lines; header lines at the start get a blank line after them.
void format_stanzas(std::u16string_view input, Centiseconds threshold, LineCount line_count,
                    FormOptions options, Utf16Sink sink);
void format_stanzas_utf8(std::string_view input, Centiseconds threshold, LineCount line_count,
                         FormOptions options, Utf8Sink sink);

// The non-blank lines, unchanged, joined with LF.
void drop_blank_lines(std::u16string_view input, Utf16Sink sink);
void drop_blank_lines_utf8(std::string_view input, Utf8Sink sink);

// format_stanzas for a text that arrives in parts, such as a large file read block by block, so
// that the text never has to be held whole. Every part but the last ends just after a line
// break; the pieces of all parts are those that format_stanzas gives for the parts joined.
class StanzaEmitter {
  public:
    StanzaEmitter(Centiseconds threshold, LineCount line_count, FormOptions options = {})
        : threshold_(threshold), line_count_(line_count), options_(options) {}

    // With balanced pages, before the first part: the counted lines between the pause breaks
    // of the whole text, as pause_sections gives them. Without it the plain interval counts.
    void balance_pages(std::vector<LineCount> sections) {
        plan_ = detail::PagePlan(std::move(sections));
    }

    void add_utf16(std::u16string_view part, Utf16Sink sink);
    void add_utf8(std::string_view part, Utf8Sink sink);
    // After the last part. The LRC form holds back the header and empty timed lines that follow a
    // lyric line after a header line until it knows whether a blank line goes before them.
    void finish_utf16(Utf16Sink sink);
    void finish_utf8(Utf8Sink sink);

  private:
    enum class Before { nothing, line_break, blank_line };
    // What goes before the next kept line, whose first and last tags are given; keeps what the
    // decision after that line needs.
    Before next_line(std::optional<Centiseconds> first, std::optional<Centiseconds> last);
    template <class Text, class Sink>
    void add_lines(Text part, Sink sink);

    // The LRC form's lines, or with lrc_tags false the standard form's read in its terms (with
    // @ lines set apart, the one reading that tells kinds of line in the standard form).
    template <bool lrc_tags, class Text, class Sink>
    void add_kind_lines(Text part, Sink sink);
    template <class Text, class Sink>
    void finish_lrc(Sink sink);
    template <class Text>
    std::basic_string<typename Text::value_type>& held();
    template <class Text>
    std::basic_string<typename Text::value_type>& added_line();

    Centiseconds threshold_;
    LineCount line_count_;
    FormOptions options_;
    // What the decision after a line needs to know of the lines before it.
    bool have_previous_ = false;
    std::optional<Centiseconds> previous_last_;
    LineCount pair_ = 0;
    detail::PagePlan plan_;

    // The LRC form's state between lines.
    enum class Phase { start, headers, body };
    Phase phase_ = Phase::start;
    detail::LrcPauseWalk walk_;
    bool pending_ = false;   // a lyric or repeat line awaits the next one, to decide after it
    bool run_open_ = false;  // only empty timed lines have followed it so far
    bool followed_by_empty_timed_ = false;
    bool can_add_line_ = false;  // its last tag ends it with text before: timed breaks apply
    bool held_at_line_ = false;  // what is held holds an @ line set apart
    // The lines after that run, joined with LF, until the decision; and the empty timed line
    // that timed breaks would add. In the form of the text (one of each pair is used).
    std::u16string held_utf16_;
    std::string held_utf8_;
    std::u16string added_utf16_;
    std::string added_utf8_;
};

}  // namespace quilmere::text
