#include "ui/session/session.h"

#include <QTextDocument>

#include "ui/editor/document_text.h"
#include "ui/pages/page_marks.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

Session::Session(QTextDocument* input, QTextDocument* output, QObject* parent)
    : QObject(parent),
      parameters_(new FormatParameters(this)),
      input_(input),
      output_(output),
      page_marks_(new PageMarks(output, this)) {
    input_side_.document = input;
    output_side_.document = output;
    watch(input_side_, &Session::input_changed);
    watch(output_side_, &Session::output_changed);
    formatted_with_ = parameters_->format_choices();
    connect(parameters_, &FormatParameters::changed, this, [this] {
        // タグの形式 sets the form of both texts; the parameters also announce every other
        // change.
        if (parameters_->tag_form() != window_form_) {
            window_form_ = parameters_->tag_form();
            output_form_.reset();
        }
        follow_output_form();
        emit parameters_changed();
    });
}

Session::~Session() = default;

void Session::watch(Side& side, void (Session::*announce)()) {
    side.announce = announce;
    connect(side.document, &QTextDocument::contentsChange, this, [this, &side] {
        ++side.edits;
        if (!side.pending) {
            // One call posted for the whole burst; settle() may have sent it by the time it runs.
            side.pending = true;
            QMetaObject::invokeMethod(
                this, [this, &side] { announce_pending(side); }, Qt::QueuedConnection);
        }
    });
}

void Session::announce_pending(Side& side) {
    if (side.pending) {
        side.pending = false;
        emit(this->*side.announce)();
    }
}

void Session::settle() {
    announce_pending(input_side_);
    announce_pending(output_side_);
}

QString Session::input_text() const {
    return document_text(*input_);
}

QString Session::output_text() const {
    return document_text(*output_);
}

void Session::record_format(const QString& output, const FormatParameters::FormatChoices& with) {
    formatted_output_ = output;
    formatted_with_ = with;
    output_form_.reset();
    follow_output_form();
    emit formatted();
}

text::TagForm Session::output_form() const {
    return output_form_.value_or(parameters_->tag_form());
}

void Session::read_output_as(text::TagForm form) {
    output_form_ = form;
    if (form == parameters_->tag_form()) {
        output_form_.reset();
    }
    follow_output_form();
}

void Session::follow_output_form() {
    const text::TagForm form = output_form();
    page_marks_->set_rules({form, parameters_->at_lines_apart()});
    if (form != shown_output_form_) {
        shown_output_form_ = form;
        emit output_form_changed();
    }
}

bool Session::output_untouched() const {
    return !formatted_output_.isNull() && output_text() == formatted_output_;
}

void Session::mark_output_saved() {
    saved_at_ = output_side_.edits;
}

bool Session::output_unsaved() const {
    return !output_->isEmpty() && saved_at_ != output_side_.edits;
}

std::shared_ptr<const PauseReading> Session::pauses_of(Side& side) {
    const text::ReadingRules rules{&side == &output_side_ ? output_form() : parameters_->tag_form(),
                                   parameters_->at_lines_apart()};
    if (!side.pauses || side.pauses_edits != side.edits || side.pauses->rules != rules) {
        auto reading = std::make_shared<PauseReading>();
        reading->text = document_text(*side.document);
        reading->form = rules.form;
        reading->rules = rules;
        reading->lines = text::line_pauses(utf16_view(reading->text), rules);
        side.pauses = std::move(reading);
        side.pauses_edits = side.edits;
    }
    return side.pauses;
}

std::shared_ptr<const PauseReading> Session::input_pauses() {
    return pauses_of(input_side_);
}

std::shared_ptr<const PauseReading> Session::output_pauses() {
    return pauses_of(output_side_);
}

const std::vector<text::FormBlankLineReason>& Session::output_blank_lines() {
    const auto threshold = parameters_->threshold();
    const auto line_count = parameters_->line_count();
    if (!threshold || !line_count) {
        blank_lines_key_.reset();
        blank_lines_.clear();
        return blank_lines_;
    }
    const BlankLinesKey wanted{output_side_.edits,
                               {output_form(), parameters_->at_lines_apart()},
                               text::threshold_milliseconds(*threshold),
                               *line_count,
                               parameters_->balance_pages()};
    if (blank_lines_key_ != wanted) {
        const QString text = output_text();
        blank_lines_ = text::explain_blank_lines(utf16_view(text), wanted.rules, wanted.threshold,
                                                 wanted.line_count, wanted.balance);
        blank_lines_key_ = wanted;
    }
    return blank_lines_;
}

}  // namespace quilmere::ui
