#include "ui/session/format_parameters.h"

#include "text/lyrics/tags/format_defaults.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

FormatParameters::FormatParameters(QObject* parent)
    : QObject(parent),
      threshold_text_(QString::fromUtf8(text::DEFAULT_THRESHOLD)),
      threshold_(text::parse_threshold(utf16_view(threshold_text_))),
      line_count_text_(QString::fromUtf8(text::DEFAULT_LINE_COUNT)),
      line_count_(text::parse_interval(utf16_view(line_count_text_))) {}

void FormatParameters::set_threshold_text(const QString& text) {
    if (text == threshold_text_) {
        return;
    }
    threshold_text_ = text;
    threshold_ = text::parse_threshold(utf16_view(text));
    emit changed();
}

void FormatParameters::set_threshold(text::Centiseconds threshold) {
    set_threshold_text(QString::fromStdString(text::threshold_text(threshold)));
}

void FormatParameters::set_line_count_text(const QString& text) {
    if (text == line_count_text_) {
        return;
    }
    line_count_text_ = text;
    line_count_ = text::parse_interval(utf16_view(text));
    emit changed();
}

void FormatParameters::set_tag_form(text::TagForm form) {
    choose(tag_form_, form);
}

void FormatParameters::set_timed_breaks(bool on) {
    choose(timed_breaks_, on);
}

void FormatParameters::set_expand_repeats(bool on) {
    choose(expand_repeats_, on);
}

void FormatParameters::set_balance_pages(bool on) {
    choose(balance_pages_, on);
}

void FormatParameters::set_at_lines_apart(bool on) {
    choose(at_lines_apart_, on);
}

template <class Choice>
void FormatParameters::choose(Choice& choice, Choice value) {
    if (value != choice) {
        choice = value;
        emit changed();
    }
}

FormatParameters::FormatChoices FormatParameters::format_choices() const {
    const bool lrc = tag_form_ == text::TagForm::lrc;
    return {tag_form_, lrc && timed_breaks_, lrc && expand_repeats_, balance_pages_,
            at_lines_apart_};
}

std::optional<text::FormatRequest> FormatParameters::format_request() const {
    if (!threshold_ || !line_count_) {
        return std::nullopt;
    }
    text::FormatRequest request{*threshold_,   *line_count_,    tag_form_,
                                timed_breaks_, expand_repeats_, balance_pages_};
    request.at_lines_apart = at_lines_apart_;
    return request;
}

}  // namespace quilmere::ui
