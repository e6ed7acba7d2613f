#pragma once

#include <QObject>

namespace quilmere::ui {

class EditorPane;
class PageMarks;
class PausePanel;

// The page check of the output: the marks in its gutter and their count in the dock, the
// shortest page the check lets pass (in the dock, kept in QSettings), and 次の問題へ.
class PageCheckCommands {
  public:
    PageCheckCommands(PageMarks& marks, EditorPane& output, PausePanel& panel);

    // Moves the output's cursor to the next marked line after its own, wrapping around, and
    // gives the output the focus; nothing happens while no line is marked.
    void go_to_next_finding();

  private:
    void restore_min_page();

    PageMarks& marks_;
    EditorPane& output_;
    PausePanel& panel_;
    QObject lifetime_;  // the context of the connections to these commands, which go with them
};

}  // namespace quilmere::ui
