#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "text/lyrics/formatting/format_request.h"
#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::ui {

// The parameters that formatting runs with. Each is kept as the text the window shows and saves,
// and as the value read from it, once, when the text changes; the chart, the pause column, the
// tooltips and the commands take the values from here. A parameter added later is one more text,
// value and setter, announced by the same changed().
// The tag form, its two choices and balanced pages are values only: they are picked, never
// typed.
class FormatParameters : public QObject {
    Q_OBJECT

  public:
    // Starts from the defaults of a first start.
    explicit FormatParameters(QObject* parent = nullptr);

    // The threshold entry's text, "mm:ss:SS" as typed, and its value; none while it does not
    // parse.
    QString threshold_text() const { return threshold_text_; }
    std::optional<text::Centiseconds> threshold() const { return threshold_; }
    void set_threshold_text(const QString& text);
    // A time set by pointing at it (the chart), written in the entry's form.
    void set_threshold(text::Centiseconds threshold);

    // The interval's text and its value; none while it does not parse.
    QString line_count_text() const { return line_count_text_; }
    std::optional<text::LineCount> line_count() const { return line_count_; }
    void set_line_count_text(const QString& text);

    // How the text's tags are read; the standard form at first.
    text::TagForm tag_form() const { return tag_form_; }
    void set_tag_form(text::TagForm form);
    // The LRC form's two choices, as the user set them; they apply in that form only.
    bool timed_breaks() const { return timed_breaks_; }
    void set_timed_breaks(bool on);
    bool expand_repeats() const { return expand_repeats_; }
    void set_expand_repeats(bool on);
    // Pages of sizes within one of each other between pause breaks; off at first.
    bool balance_pages() const { return balance_pages_; }
    void set_balance_pages(bool on);
    // @ lines (ruby, song information) read apart from the lyrics, in either form; off at first.
    bool at_lines_apart() const { return at_lines_apart_; }
    void set_at_lines_apart(bool on);
    // How the texts are read: the tag form, and the @ lines.
    text::ReadingRules reading_rules() const { return {tag_form_, at_lines_apart_}; }

    // What the formatter is to do besides the threshold and the interval: the form, the LRC
    // form's two choices where they apply, and balanced pages.
    struct FormatChoices {
        text::TagForm form = text::TagForm::standard;
        bool timed_breaks = false;
        bool expand_repeats = false;
        bool balance_pages = false;
        bool at_lines_apart = false;
        friend bool operator==(const FormatChoices&, const FormatChoices&) = default;
    };
    FormatChoices format_choices() const;

    // The format the parameters ask for, every step of it; none while the threshold or the
    // interval does not parse.
    std::optional<text::FormatRequest> format_request() const;

  signals:
    // Once for each change of a parameter, when the values have been read from its text.
    void changed();

  private:
    // Sets a picked choice, announcing it where it changes.
    template <class Choice>
    void choose(Choice& choice, Choice value);

    QString threshold_text_;
    std::optional<text::Centiseconds> threshold_;
    QString line_count_text_;
    std::optional<text::LineCount> line_count_;
    text::TagForm tag_form_ = text::TagForm::standard;
    bool timed_breaks_ = false;
    bool expand_repeats_ = false;
    bool balance_pages_ = false;
    bool at_lines_apart_ = false;
};

}  // namespace quilmere::ui
