#include "ui/window/tag_form_commands.h"

#include <QAction>

#include "ui/session/session.h"
#include "ui/view_settings.h"
#include "ui/window/commands.h"

namespace quilmere::ui {

namespace {

constexpr const char* STANDARD_NAME = "standard";
constexpr const char* LRC_NAME = "lrc";

// The choices as the user set them, the LRC form's two kept while the standard form is read.
FormatParameters::FormatChoices set_choices(const FormatParameters& parameters) {
    return {parameters.tag_form(), parameters.timed_breaks(), parameters.expand_repeats(),
            parameters.balance_pages(), parameters.at_lines_apart()};
}

}  // namespace

TagFormCommands::TagFormCommands(Session& session, const Commands& commands)
    : session_(session), parameters_(session.parameters()), commands_(commands) {
    FormatParameters& parameters = parameters_;
    {
        const auto settings = view_settings();
        const bool lrc =
            settings->value(QLatin1String(TAG_FORM_KEY)).toString() == QLatin1String(LRC_NAME);
        parameters.set_tag_form(lrc ? text::TagForm::lrc : text::TagForm::standard);
        parameters.set_timed_breaks(
            settings->value(QLatin1String(TIMED_BREAKS_KEY), false).toBool());
        parameters.set_expand_repeats(
            settings->value(QLatin1String(EXPAND_REPEATS_KEY), false).toBool());
        parameters.set_balance_pages(
            settings->value(QLatin1String(BALANCE_PAGES_KEY), false).toBool());
        parameters.set_at_lines_apart(
            settings->value(QLatin1String(AT_LINES_APART_KEY), false).toBool());
    }
    shown_ = set_choices(parameters);
    QObject::connect(&parameters, &FormatParameters::changed, &lifetime_,
                     [this] { show_choices(); });
    show_choices();
}

// Both texts are read in the form picked, the output too where a conversion had it read in
// the other.
void TagFormCommands::read_standard_tags() {
    parameters_.set_tag_form(text::TagForm::standard);
    session_.read_output_as(text::TagForm::standard);
}

void TagFormCommands::read_lrc_tags() {
    parameters_.set_tag_form(text::TagForm::lrc);
    session_.read_output_as(text::TagForm::lrc);
}

void TagFormCommands::toggle_timed_breaks() {
    parameters_.set_timed_breaks(commands_.toggle_timed_breaks->isChecked());
}

void TagFormCommands::toggle_expand_repeats() {
    parameters_.set_expand_repeats(commands_.toggle_expand_repeats->isChecked());
}

void TagFormCommands::toggle_balance_pages() {
    parameters_.set_balance_pages(commands_.toggle_balance_pages->isChecked());
}

void TagFormCommands::toggle_at_lines_apart() {
    parameters_.set_at_lines_apart(commands_.toggle_at_lines_apart->isChecked());
}

void TagFormCommands::show_choices() {
    const bool lrc = parameters_.tag_form() == text::TagForm::lrc;
    commands_.read_standard_tags->setChecked(!lrc);
    commands_.read_lrc_tags->setChecked(lrc);
    commands_.toggle_timed_breaks->setChecked(parameters_.timed_breaks());
    commands_.toggle_expand_repeats->setChecked(parameters_.expand_repeats());
    commands_.toggle_balance_pages->setChecked(parameters_.balance_pages());
    commands_.toggle_at_lines_apart->setChecked(parameters_.at_lines_apart());
    // The two choices mean nothing to the standard form; they keep their state for the LRC form.
    commands_.toggle_timed_breaks->setEnabled(lrc);
    commands_.toggle_expand_repeats->setEnabled(lrc);

    // The parameters announce every keystroke in the threshold entry too: the preferences are
    // written only when a choice has changed.
    const FormatParameters::FormatChoices choices = set_choices(parameters_);
    if (choices != shown_) {
        shown_ = choices;
        const auto settings = view_settings();
        settings->setValue(QLatin1String(TAG_FORM_KEY),
                           QLatin1String(lrc ? LRC_NAME : STANDARD_NAME));
        settings->setValue(QLatin1String(TIMED_BREAKS_KEY), choices.timed_breaks);
        settings->setValue(QLatin1String(EXPAND_REPEATS_KEY), choices.expand_repeats);
        settings->setValue(QLatin1String(BALANCE_PAGES_KEY), choices.balance_pages);
        settings->setValue(QLatin1String(AT_LINES_APART_KEY), choices.at_lines_apart);
    }
}

}  // namespace quilmere::ui
