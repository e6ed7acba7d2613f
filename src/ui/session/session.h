#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "text/lyrics/pauses/pauses.h"
#include "ui/session/format_parameters.h"
#include "ui/session/pause_reading.h"

class QTextDocument;

namespace quilmere::ui {

class PageMarks;

// What the commands and the views of a window share, and nothing that is drawn: the formatting
// parameters and choices, the input and output documents as they stand, the output as the last
// 自動整形 left it, and the analyses of the texts that the views read. Each analysis is made
// when it is first asked for after a change and kept until the next one, so a reader never sees
// a stale one and nobody pays for one that nobody reads.
//
// Its signals are the one place where the aids learn of a change: a document's change is
// announced once the event loop runs again, however many edits came before (a paste, a replace
// or a command that edits twice is one announcement); settle() announces it at once.
class Session : public QObject {
    Q_OBJECT

  public:
    Session(QTextDocument* input, QTextDocument* output, QObject* parent = nullptr);
    ~Session() override;

    FormatParameters& parameters() const { return *parameters_; }
    QTextDocument* input_document() const { return input_; }
    QTextDocument* output_document() const { return output_; }

    // The texts as the documents hold them, blocks joined by LF.
    QString input_text() const;
    QString output_text() const;

    // The last 自動整形: what it wrote and the choices it was made with.
    void record_format(const QString& output, const FormatParameters::FormatChoices& with);
    // Whether the output is still exactly what the last 自動整形 wrote (false before the first).
    bool output_untouched() const;
    // The choices the output was last made with, or last followed: a change of the choices
    // re-formats an untouched output once, and an edited one never.
    const FormatParameters::FormatChoices& formatted_with() const { return formatted_with_; }
    void follow_choices(const FormatParameters::FormatChoices& choices) {
        formatted_with_ = choices;
    }

    // The output was saved as it stands. An output edited since (or any output, before the
    // first save) is unsaved, an empty one never; told without reading the text.
    void mark_output_saved();
    bool output_unsaved() const;

    // The pauses of the input and of the output, read in the current tag form.
    std::shared_ptr<const PauseReading> input_pauses();
    std::shared_ptr<const PauseReading> output_pauses();
    // Why each blank line of the output is there, with the current parameters; empty while the
    // threshold or the interval does not parse.
    const std::vector<text::FormBlankLineReason>& output_blank_lines();

    // The form the output is read in: the window's, but after a conversion the form converted
    // to, until 自動整形 or the window's form is set again.
    text::TagForm output_form() const;
    void read_output_as(text::TagForm form);

    // The page check of the output, kept current edit by edit.
    PageMarks& page_marks() const { return *page_marks_; }

    // Announces the documents' pending changes now.
    void settle();

  signals:
    void input_changed();
    void output_changed();
    // A parameter or a choice changed (FormatParameters::changed, passed on).
    void parameters_changed();
    // 自動整形 wrote the output.
    void formatted();
    // The output is read in another form (output_form()).
    void output_form_changed();

  private:
    struct Side {
        QTextDocument* document = nullptr;
        std::uint64_t edits = 0;
        std::shared_ptr<const PauseReading> pauses;
        std::uint64_t pauses_edits = 0;
        bool pending = false;  // a change not announced yet
        void (Session::*announce)() = nullptr;
    };
    void watch(Side& side, void (Session::*announce)());
    void announce_pending(Side& side);
    std::shared_ptr<const PauseReading> pauses_of(Side& side);

    FormatParameters* parameters_;
    QTextDocument* input_;
    QTextDocument* output_;
    Side input_side_;
    Side output_side_;
    PageMarks* page_marks_;
    QString formatted_output_;  // null until the first 自動整形
    std::optional<std::uint64_t> saved_at_;
    std::optional<text::TagForm> output_form_;  // where it differs from the window's
    text::TagForm shown_output_form_ = text::TagForm::standard;
    text::TagForm window_form_ = text::TagForm::standard;
    void follow_output_form();  // the output's edit count when it was last saved
    FormatParameters::FormatChoices formatted_with_;

    // What the blank lines' reasons were worked out for; none before the first time.
    struct BlankLinesKey {
        std::uint64_t edits = 0;
        text::ReadingRules rules;
        text::Milliseconds threshold = 0;
        text::LineCount line_count = 0;
        bool balance = false;
        friend bool operator==(const BlankLinesKey&, const BlankLinesKey&) = default;
    };
    std::optional<BlankLinesKey> blank_lines_key_;
    std::vector<text::FormBlankLineReason> blank_lines_;
};

}  // namespace quilmere::ui
