// The commands that turn the input into the output; neither touches the input editor.

#include <string>

#include "text/lyrics/lines/repeat_lines.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/text_bridge.h"
#include "ui/window/dialogs.h"
#include "ui/window/format_parameters.h"
#include "ui/window/main_window.h"

namespace quilmere::ui {

namespace {

// A sink for the text core's UTF-16 transforms: appends each piece of their output to `output`.
auto append_to(QString& output) {
    return [&output](std::u16string_view piece) {
        output.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
    };
}

}  // namespace

void MainWindow::auto_format() {
    const auto threshold = parameters_->threshold();
    if (!threshold) {
        dialogs_->show_error(this, QStringLiteral("閾値は mm:ss:SS"));
        return;
    }
    const QString input = input_pane().text();
    const auto line_count = parameters_->line_count();
    if (!line_count) {
        return;
    }
    const FormatParameters::FormatChoices choices = parameters_->format_choices();
    // Formatted in the editors' own UTF-16, so that a long lyric text is not converted twice.
    std::u16string_view source = utf16_view(input);
    std::u16string expanded;
    if (choices.expand_repeats) {
        expanded = text::expand_repeat_lines(source);
        source = expanded;
    }
    QString output;
    output.reserve(input.size() + input.size() / 2 + 1);
    text::format_stanzas(source, *threshold, *line_count, {choices.form, choices.timed_breaks, choices.balance_pages},
                         append_to(output));
    output_pane().replace_text(output);
    refresh_visuals(output_pane());
    // What a moved threshold or other tag choices may re-format, as long as nobody touches it;
    // read back from the editor, which is what it is compared with.
    formatted_output_ = output_pane().text();
    formatted_with_ = choices;
}

void MainWindow::remove_all_blank_lines() {
    const QString input = input_pane().text();
    QString output;
    output.reserve(input.size());
    text::drop_blank_lines(utf16_view(input), append_to(output));
    output_pane().replace_text(output);
    refresh_visuals(output_pane());
}

}  // namespace quilmere::ui
