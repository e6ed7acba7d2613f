#pragma once

#include <QObject>
#include <optional>

#include "text/lyrics/formatting/format_request.h"

class QLineEdit;
class QWidget;

namespace quilmere::ui {

class Dialogs;
class EditorPane;
class Session;

// The commands that turn the input into the output (自動整形, 全空行削除), and the output that
// follows the parameters while nobody has touched it. Neither touches the input editor.
class FormattingCommands {
  public:
    FormattingCommands(Session& session, EditorPane& input, EditorPane& output, Dialogs& dialogs,
                       QWidget* window);

    void auto_format();
    void remove_all_blank_lines();

    // 自動整形 again, where the output is as the last one left it and the values parse: after
    // the threshold is let go on the chart, once for each change of the choices or of the
    // interval, and when a threshold typed in `entry` is confirmed (Enter, or leaving it).
    void reformat_untouched_output();
    void follow_confirmed_threshold(QLineEdit* entry);

  private:
    void follow_parameters();

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    Dialogs& dialogs_;
    QWidget* window_;
    std::optional<text::FormatRequest> made_with_;  // what the last 自動整形 asked for
    // The context of the connections to these commands, which go with them: the window's
    // widgets report focus and hiding while it is destroyed, after the commands are gone.
    QObject lifetime_;
};

}  // namespace quilmere::ui
