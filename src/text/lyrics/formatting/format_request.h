#pragma once

// One format of a lyric text, every step of it in one place, for the window and the batch tool
// alike: repeat lines expanded, balanced pages, the tag form, timed breaks, the threshold and
// the interval.

#include <string>
#include <string_view>

#include "text/lyrics/formatting/stanza_formatter.h"
#include "text/lyrics/lines/piece_sink.h"
#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::text {

// The choices of one format, as the user set them. Timed breaks and expanded repeat lines
// belong to the LRC form: in the standard form they are kept but do nothing.
struct FormatRequest {
    Centiseconds threshold = 0;
    LineCount line_count = 0;  // the interval
    TagForm form = TagForm::standard;
    bool timed_breaks = false;    // LRC form only (FormOptions::timed_breaks)
    bool expand_repeats = false;  // LRC form only (expand_repeat_lines before formatting)
    bool balance_pages = false;   // FormOptions::balance
    bool at_lines_apart = false;  // either form (FormOptions::at_lines_apart)

    // How the text is read, for the pause measures and the page check to read it alike.
    ReadingRules reading_rules() const { return {form, at_lines_apart}; }
    bool adds_timed_breaks() const { return form == TagForm::lrc && timed_breaks; }
    bool expands_repeats() const { return form == TagForm::lrc && expand_repeats; }
    // Expanded repeat lines are sorted among the others, and balanced pages are sized from the
    // pause breaks of the whole text: either needs the whole text before the first line out.
    bool needs_whole_text() const { return expands_repeats() || balance_pages; }
    FormOptions form_options() const {
        return {form, adds_timed_breaks(), balance_pages, at_lines_apart};
    }

    friend bool operator==(const FormatRequest&, const FormatRequest&) = default;
};

// The formatted text of `input`, piece by piece into `sink` as format_stanzas gives it (the
// pieces view into `input` or into the expanded text), or appended to a string. The UTF-8 input
// must have been checked to be well-formed.
void format_text(std::u16string_view input, const FormatRequest& request, Utf16Sink sink);
std::u16string format_text(std::u16string_view input, const FormatRequest& request);
void format_text_utf8(std::string_view input, const FormatRequest& request, Utf8Sink sink);
std::string format_text_utf8(std::string_view input, const FormatRequest& request);

// format_text_utf8 for a text that arrives in parts, each but the last ending just after a line
// break, such as a large file read block by block. Lines go out as their parts come in, unless
// the request needs the whole text, which is then held until the last part.
class StreamingFormat {
  public:
    explicit StreamingFormat(const FormatRequest& request);

    bool holds_whole_text() const { return request_.needs_whole_text(); }

    void add_utf8(std::string_view part, Utf8Sink sink);
    // The last part (it may be empty, or end without a line break) and what was held back.
    // Where nothing was held, a whole text passed here is formatted without a copy.
    void finish_utf8(std::string_view last, Utf8Sink sink);

  private:
    FormatRequest request_;
    StanzaEmitter emitter_;
    std::string held_;  // the parts so far, where the whole text is needed
};

}  // namespace quilmere::text
