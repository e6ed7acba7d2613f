// The formatter's choices: the タグの形式 submenu (which tags the texts are read with, and the LRC
// form's two choices) and ページを均等に分ける. Everything that reads tags or counts pages
// follows a change at once; the choices are kept in QSettings.

#include <QAction>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pages/page_marks.h"
#include "ui/pauses/pause_chart.h"
#include "ui/window/format_parameters.h"
#include "ui/window/main_window.h"
#include "ui/window/view_settings.h"

namespace quilmere::ui {

namespace {

constexpr const char* STANDARD_NAME = "standard";
constexpr const char* LRC_NAME = "lrc";

}  // namespace

void MainWindow::read_standard_tags() {
    parameters_->set_tag_form(text::TagForm::standard);
}

void MainWindow::read_lrc_tags() {
    parameters_->set_tag_form(text::TagForm::lrc);
}

void MainWindow::toggle_timed_breaks() {
    parameters_->set_timed_breaks(commands_.toggle_timed_breaks->isChecked());
}

void MainWindow::toggle_expand_repeats() {
    parameters_->set_expand_repeats(commands_.toggle_expand_repeats->isChecked());
}

void MainWindow::toggle_balance_pages() {
    parameters_->set_balance_pages(commands_.toggle_balance_pages->isChecked());
}

void MainWindow::restore_tag_form() {
    {
        const auto settings = view_settings();
        const bool lrc =
            settings->value(QLatin1String(TAG_FORM_KEY)).toString() == QLatin1String(LRC_NAME);
        parameters_->set_tag_form(lrc ? text::TagForm::lrc : text::TagForm::standard);
        parameters_->set_timed_breaks(
            settings->value(QLatin1String(TIMED_BREAKS_KEY), false).toBool());
        parameters_->set_expand_repeats(
            settings->value(QLatin1String(EXPAND_REPEATS_KEY), false).toBool());
        parameters_->set_balance_pages(
            settings->value(QLatin1String(BALANCE_PAGES_KEY), false).toBool());
    }
    shown_choices_ = {parameters_->tag_form(), parameters_->timed_breaks(),
                      parameters_->expand_repeats(), parameters_->balance_pages()};
    formatted_with_ = parameters_->format_choices();
    connect(parameters_, &FormatParameters::changed, this, &MainWindow::follow_format_choices);
    follow_format_choices();
}

void MainWindow::follow_format_choices() {
    const text::TagForm form = parameters_->tag_form();
    const bool lrc = form == text::TagForm::lrc;
    commands_.read_standard_tags->setChecked(!lrc);
    commands_.read_lrc_tags->setChecked(lrc);
    commands_.toggle_timed_breaks->setChecked(parameters_->timed_breaks());
    commands_.toggle_expand_repeats->setChecked(parameters_->expand_repeats());
    commands_.toggle_balance_pages->setChecked(parameters_->balance_pages());
    // The two choices mean nothing to the standard form; they keep their state for the LRC form.
    commands_.toggle_timed_breaks->setEnabled(lrc);
    commands_.toggle_expand_repeats->setEnabled(lrc);
    // Each conversion starts from the form the output is read in.
    commands_.convert_output_to_lrc->setEnabled(!lrc);
    commands_.convert_output_to_standard->setEnabled(lrc);
    for (EditorPane* pane : areas_) {
        pane->editor()->set_tag_form(form);
    }
    pause_chart_->set_tag_form(form);
    page_marks_->set_form(form);
    pause_chart_->set_balance_pages(parameters_->balance_pages());

    // The parameters announce every keystroke in the threshold entry too: the preferences are
    // written only when a choice has changed.
    const FormatParameters::FormatChoices choices{form, parameters_->timed_breaks(),
                                                  parameters_->expand_repeats(),
                                                  parameters_->balance_pages()};
    if (choices != shown_choices_) {
        shown_choices_ = choices;
        const auto settings = view_settings();
        settings->setValue(QLatin1String(TAG_FORM_KEY),
                           QLatin1String(lrc ? LRC_NAME : STANDARD_NAME));
        settings->setValue(QLatin1String(TIMED_BREAKS_KEY), choices.timed_breaks);
        settings->setValue(QLatin1String(EXPAND_REPEATS_KEY), choices.expand_repeats);
        settings->setValue(QLatin1String(BALANCE_PAGES_KEY), choices.balance_pages);
    }
    // Once for each change of the choices: an output that was edited meanwhile is left alone
    // for good, as it would be by the next change.
    if (parameters_->format_choices() != formatted_with_) {
        formatted_with_ = parameters_->format_choices();
        reformat_untouched_output();
    }
}

void MainWindow::offer_lrc_form(const QString& path) {
    // A .lrc file opened in the standard form: the chart tells at once why its tags are not
    // read, and offers the LRC form, shown if it was hidden.
    if (parameters_->tag_form() != text::TagForm::standard ||
        !path.endsWith(QLatin1String(".lrc"), Qt::CaseInsensitive)) {
        return;
    }
    pause_chart_->set_text(input_pane().text());
    if (pause_chart_->offers_lrc() && !commands_.show_pause_chart->isChecked()) {
        commands_.show_pause_chart->trigger();
    }
}

}  // namespace quilmere::ui
