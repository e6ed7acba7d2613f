#include "ui/window/editing_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/utf16_lines.h"

namespace quilmere::ui {

namespace {

bool is_blank_block(const QTextBlock& block) {
    return is_blank_line(block.text());
}

// The pane whose editor has the keyboard focus, if any.
EditorPane* focused_pane(std::initializer_list<EditorPane*> panes) {
    QWidget* focus = QApplication::focusWidget();
    for (EditorPane* pane : panes) {
        if (focus != nullptr && focus == pane->editor()) {
            return pane;
        }
    }
    return nullptr;
}

}  // namespace

void EditingCommands::undo() {
    step_history(HistoryStep::undo);
}

void EditingCommands::redo() {
    step_history(HistoryStep::redo);
}

// Undoes or redoes one step in the editor that has the focus; with the focus elsewhere, or
// nothing to undo or redo, nothing happens.
void EditingCommands::step_history(HistoryStep step) {
    EditorPane* pane = focused_pane({&input_, &output_});
    if (pane == nullptr) {
        return;
    }
    QTextDocument* document = pane->editor()->document();
    if (step == HistoryStep::undo ? !document->isUndoAvailable() : !document->isRedoAvailable()) {
        return;
    }
    if (step == HistoryStep::undo) {
        pane->editor()->undo();
    } else {
        pane->editor()->redo();
    }
}

void EditingCommands::insert_blank_line() {
    const QTextBlock line = output_.editor()->textCursor().block();
    const QTextBlock next = line.next();
    if (is_blank_block(line) || !next.isValid() || is_blank_block(next)) {
        return;
    }
    // A cursor of its own, so that the editor's cursor stays where it was on its line.
    QTextCursor insertion(next);
    insertion.insertText(QStringLiteral("\n"));
}

void EditingCommands::remove_blank_line() {
    const QTextBlock line = output_.editor()->textCursor().block();
    if (is_blank_block(line)) {
        QTextCursor removal(line);
        if (line.next().isValid()) {
            removal.setPosition(line.next().position(), QTextCursor::KeepAnchor);
        } else if (line.previous().isValid()) {
            // The last line has no break of its own: the one before it goes instead.
            removal.setPosition(line.position() - 1);
            removal.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
        } else {
            removal.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        removal.removeSelectedText();
    }
}

void EditingCommands::clear_all() {
    input_.replace_text(QString());
    output_.replace_text(QString());
}

void EditingCommands::copy_output() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(output_.text());
}

}  // namespace quilmere::ui
