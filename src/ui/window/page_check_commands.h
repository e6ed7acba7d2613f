#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "text/lyrics/pages/page_fixes.h"

class QAction;

namespace quilmere::ui {

class EditorPane;
class PageMarks;
class PausePanel;

// The page check of the output: the marks in its gutter and their count in the dock, the
// shortest page the check lets pass (in the dock, kept in QSettings), 次の問題へ, and the fixes
// of a marked line at the head of the output's context menu.
class PageCheckCommands {
  public:
    PageCheckCommands(PageMarks& marks, EditorPane& output, PausePanel& panel);

    // Moves the output's cursor to the next marked line after its own, wrapping around, and
    // gives the output the focus; nothing happens while no line is marked.
    void go_to_next_finding();

  private:
    void restore_min_page();
    QList<QAction*> fix_actions(int position, QObject* owner);
    void apply(const text::TextEdit& edit);

    PageMarks& marks_;
    EditorPane& output_;
    PausePanel& panel_;
    QObject lifetime_;  // the context of the connections to these commands, which go with them
};

// A fix as its menu item says it: 「前の行の終わりを 00:02:50 にする」, 「前のページとつなげる」.
QString fix_label(const text::PageFix& fix);

}  // namespace quilmere::ui
