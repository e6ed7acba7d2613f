#include "ui/editor/editor_pane.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"

namespace quilmere::ui {

EditorPane::EditorPane(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    editor_ = new LyricEditor(this);
    line_numbers_ = editor_->gutter();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    grid->setSpacing(0);
    grid->addWidget(editor_, 0, 0);

    connect(editor_, &LyricEditor::released, this, &EditorPane::refresh_visuals);
}

QString EditorPane::text() const {
    // The raw text keeps NBSP and U+2028, which toPlainText() would turn into a space and an
    // LF. Blocks are joined by U+2029 there; no other U+2029 can be in the document, because
    // inserting one starts a new block.
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void EditorPane::replace_text(const QString& text) {
    // The cursors of the tag colours would be moved along at every inserted line; they are
    // recomputed for the new text anyway.
    editor_->setExtraSelections({});
    // One edit block gives one undo step; setPlainText() would wipe the history instead.
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    // Qt folds text typed right after an inserted block into that block's undo step while the
    // document counts as modified; starting from an unmodified state keeps the replacement an
    // undo step of its own. Nothing else reads the flag.
    editor_->document()->setModified(false);
    editor_->setTextCursor(cursor);
    editor_->horizontalScrollBar()->setValue(0);
    editor_->verticalScrollBar()->setValue(0);
}

void EditorPane::refresh_visuals() {
    editor_->redecorate();
}

}  // namespace quilmere::ui
