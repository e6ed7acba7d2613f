#pragma once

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
    // the threshold is let go on the chart, and once for each change of the choices.
    void reformat_untouched_output();

  private:
    void follow_choices();

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    Dialogs& dialogs_;
    QWidget* window_;
};

}  // namespace quilmere::ui
