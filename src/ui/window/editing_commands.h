#pragma once

namespace quilmere::ui {

class EditorPane;

// The commands that change the editors in place or take text from them: undo and redo in the
// editor that has the focus; the blank-line commands always on the output.
class EditingCommands {
  public:
    EditingCommands(EditorPane& input, EditorPane& output) : input_(input), output_(output) {}

    void undo();
    void redo();
    void insert_blank_line();
    void remove_blank_line();
    void clear_all();
    void copy_output();

  private:
    enum class HistoryStep { undo, redo };
    void step_history(HistoryStep step);

    EditorPane& input_;
    EditorPane& output_;
};

}  // namespace quilmere::ui
