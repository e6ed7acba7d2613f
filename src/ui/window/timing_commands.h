#pragma once

class QWidget;

namespace quilmere::ui {

class Dialogs;
class EditorPane;
class Session;

// The commands that move or rewrite the times themselves: shifting the input's times, and
// converting the output from one tag form to the other, after which the output is read in the
// form it was converted to. Each is one undo step, or changes nothing and says which lines
// refuse.
class TimingCommands {
  public:
    TimingCommands(Session& session, EditorPane& input, EditorPane& output, Dialogs& dialogs,
                   QWidget* window)
        : session_(session), input_(input), output_(output), dialogs_(dialogs), window_(window) {}

    void shift_input_times();
    void convert_output_to_lrc();
    void convert_output_to_standard();

  private:
    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    Dialogs& dialogs_;
    QWidget* window_;
};

}  // namespace quilmere::ui
