#pragma once

// Tooltips over the editors that tell the timing behind the text, by the rules of the current tag
// form: over a blank line of the output, why it is there; over a line with tags in either
// editor, the pause after it, or why the LRC form measures none after a repeat line. They read
// the session's analyses, made once after each change, not the text on every hover.

#include <QObject>
#include <QPointF>
#include <QString>

namespace quilmere::ui {

class EditorPane;
class Session;

class PauseTips : public QObject {
    Q_OBJECT

  public:
    // Shows the tips over `input`'s and `output`'s editors; blank lines are explained in the
    // output only.
    PauseTips(Session& session, EditorPane& input, EditorPane& output, QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString tip_at(const EditorPane& pane, QPointF at, bool output);

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
};

}  // namespace quilmere::ui
