#include "ui/window/formatting_commands.h"

#include <QLineEdit>
#include <QObject>
#include <optional>
#include <string>

#include "text/lyrics/formatting/format_request.h"
#include "text/lyrics/formatting/stanza_formatter.h"
#include "ui/editor/editor_pane.h"
#include "ui/session/format_parameters.h"
#include "ui/session/session.h"
#include "ui/text_bridge.h"
#include "ui/window/dialogs.h"

namespace quilmere::ui {

namespace {

// A sink for the text core's UTF-16 transforms: appends each piece of their output to `output`.
auto append_to(QString& output) {
    return [&output](std::u16string_view piece) {
        output.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
    };
}

}  // namespace

FormattingCommands::FormattingCommands(Session& session, EditorPane& input, EditorPane& output,
                                       Dialogs& dialogs, QWidget* window)
    : session_(session), input_(input), output_(output), dialogs_(dialogs), window_(window) {
    QObject::connect(&session, &Session::parameters_changed, &lifetime_,
                     [this] { follow_parameters(); });
}

void FormattingCommands::auto_format() {
    const FormatParameters& parameters = session_.parameters();
    const auto threshold = parameters.threshold();
    if (!threshold) {
        dialogs_.show_error(window_, QStringLiteral("閾値は mm:ss:SS"));
        return;
    }
    const std::optional<text::FormatRequest> request = parameters.format_request();
    if (!request) {
        return;  // an interval that is no number ends the command without a word
    }
    const QString input = input_.text();
    // Formatted in the editors' own UTF-16, so that a long lyric text is not converted twice.
    QString output;
    output.reserve(input.size() + input.size() / 2 + 1);
    text::format_text(utf16_view(input), *request, append_to(output));
    output_.replace_text(output);
    made_with_ = request;
    // What a moved threshold or other choices may re-format, as long as nobody touches it;
    // read back from the editor, which is what it is compared with.
    session_.record_format(output_.text(), parameters.format_choices());
}

void FormattingCommands::remove_all_blank_lines() {
    const QString input = input_.text();
    QString output;
    output.reserve(input.size());
    text::drop_blank_lines(utf16_view(input), append_to(output));
    output_.replace_text(output);
}

void FormattingCommands::reformat_untouched_output() {
    // Only an output that 自動整形 made and nobody has touched since follows the new values;
    // an edited one waits for the next 自動整形, as does any output while a value does not parse.
    const FormatParameters& parameters = session_.parameters();
    if (!parameters.threshold() || !parameters.line_count() || !session_.output_untouched()) {
        return;
    }
    auto_format();
}

void FormattingCommands::follow_parameters() {
    // The parameters announce every keystroke in the threshold entry too. Once for each change
    // of the choices: an output that was edited meanwhile is left alone for good, as it would
    // be by the next change.
    const FormatParameters& parameters = session_.parameters();
    const FormatParameters::FormatChoices choices = parameters.format_choices();
    if (choices != session_.formatted_with()) {
        session_.follow_choices(choices);
        reformat_untouched_output();
        return;
    }
    // The interval is picked, never typed: each pick counts.
    const auto line_count = parameters.line_count();
    if (made_with_ && line_count && *line_count != made_with_->line_count) {
        reformat_untouched_output();
    }
}

void FormattingCommands::follow_confirmed_threshold(QLineEdit* entry) {
    // A threshold is typed a character at a time; only the one confirmed counts.
    QObject::connect(entry, &QLineEdit::editingFinished, &lifetime_, [this] {
        const auto request = session_.parameters().format_request();
        if (made_with_ && request && request->threshold != made_with_->threshold) {
            reformat_untouched_output();
        }
    });
}

}  // namespace quilmere::ui
