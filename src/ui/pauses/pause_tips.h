#pragma once

// Tooltips over the editors that tell the timing behind the text, by the rules of the editor's
// tag form: over a blank line of the output, why it is there; over a line with tags in either
// editor, the pause after it, or why the LRC form measures none after a repeat line.

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

#include "text/lyrics/tags/time_tags.h"

namespace quilmere::ui {

class EditorPane;
class MainWindow;

// The tip for the point `at` of the viewport of `pane`'s editor, or an empty text where there is
// none. Blank lines are explained only where `explain_blank_lines` is set (the output): judged on
// the text as it stands, with `threshold` and `line_count` (with `balance_pages`, as balanced pages
// place them), and without a tip while either does not parse.
QString pause_tip(const EditorPane& pane, QPointF at, bool explain_blank_lines,
                  std::optional<text::Centiseconds> threshold,
                  std::optional<text::LineCount> line_count, bool balance_pages = false);

// Shows the tips over both editors of `window`, with the parameters the window shows then.
class PauseTips : public QObject {
    Q_OBJECT

  public:
    explicit PauseTips(MainWindow* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MainWindow* window_;
};

}  // namespace quilmere::ui
