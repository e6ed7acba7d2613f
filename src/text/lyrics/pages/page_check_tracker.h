#pragma once

// The page check of a text that is being edited: the text and its findings, kept current edit by
// edit. An edit reads again only the pages around it, so checking as the user types costs what a
// few pages cost, not what the whole text does.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// A finding placed by the offset of its line alone: line numbers would have to be counted from
// the text's start at every edit.
struct LineFinding {
    std::size_t start = 0;  // offset of the line's first code unit in the text
    FindingKind kind = FindingKind::short_page;
    Milliseconds figure = 0;  // see FindingKind
    friend bool operator==(const LineFinding&, const LineFinding&) = default;
};

// UTF-16 only: it follows an editor's text.
class PageCheckTracker {
  public:
    // The text read as `rules` say (a form alone reads @ lines as lyric lines).
    PageCheckTracker(ReadingRules rules, Milliseconds min_page)
        : rules_(rules), min_page_(min_page) {}

    TagForm form() const { return rules_.form; }
    ReadingRules rules() const { return rules_; }
    Milliseconds min_page() const { return min_page_; }
    // Each checks the whole text again, where the rules or the time change.
    void set_rules(ReadingRules rules, Milliseconds min_page);
    void reset(std::u16string text);

    // The text with the `removed` code units at `at` replaced by `added`. An edit that reaches
    // past the text's end is refused: false, and nothing changes.
    bool replace(std::size_t at, std::size_t removed, std::u16string_view added);

    std::u16string_view text() const { return text_; }
    // As check_pages finds them, in its order: by line, and within a line by kind.
    const std::vector<LineFinding>& findings() const { return findings_; }
    // The findings of the line that starts at `start`.
    std::span<const LineFinding> findings_at(std::size_t start) const;
    // The start of the first line after the one holding offset `at` that has a finding, else of
    // the first such line in the text; npos when there is none.
    std::size_t next_marked_line(std::size_t at) const;

  private:
    void check_all();

    ReadingRules rules_;
    Milliseconds min_page_;
    std::u16string text_;
    std::vector<LineFinding> findings_;
};

// The start of the line that holds offset `at` of `text` (a line break belongs to the line it
// ends; `at` may be the text's size).
std::size_t line_start_at(std::u16string_view text, std::size_t at);

}  // namespace quilmere::text
