#pragma once

#include <QFrame>
#include <QString>

class QPlainTextEdit;

namespace quilmere::ui {

class LyricEditor;
class LineNumberGutter;

// One editing area: the editor, its line-number gutter and the editor's two scroll bars,
// in one frame (`outer_frame`).
class EditorPane : public QFrame {
    Q_OBJECT

  public:
    explicit EditorPane(QWidget* parent = nullptr);

    LyricEditor* editor() const { return editor_; }
    LineNumberGutter* line_numbers() const { return line_numbers_; }
    QFrame* outer_frame() { return this; }

    // The editor's text exactly as it holds it: paragraph breaks as LF, every other character
    // (NBSP, U+2028, U+0085, ...) untouched. QPlainTextEdit::toPlainText() would change them.
    QString text() const;

    // Replaces the whole text as one undoable edit; the cursor ends at the end of the new text
    // and the view shows its beginning.
    void replace_text(const QString& text);

    // Turns the text into `text` as one undoable edit that replaces only the part that differs,
    // so that the view stays where it was; where the lines stay, so does the selection.
    void rewrite_text(const QString& text);

    // Brings the time-tag colour, the blank-line bands and the line numbers up to date with
    // the text; done after every change of the text, and at every key or mouse release.
    void refresh_visuals();

  private:
    LyricEditor* editor_ = nullptr;
    LineNumberGutter* line_numbers_ = nullptr;
    bool refresh_pending_ = false;  // a change whose refresh is posted
};

}  // namespace quilmere::ui
