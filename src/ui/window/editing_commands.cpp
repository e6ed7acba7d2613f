// The commands that change the editors in place or take text from them; the blank-line
// commands always work on the output editor.

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/window/main_window.h"
#include "ui/editor/utf16_lines.h"

namespace quilmere::ui {

namespace {

bool is_blank_block(const QTextBlock& block) {
    return is_blank_line(block.text());
}

// The pane whose editor has the keyboard focus, if any.
EditorPane* focused_pane(const std::vector<EditorPane*>& panes) {
    QWidget* focus = QApplication::focusWidget();
    for (EditorPane* pane : panes) {
        if (focus != nullptr && focus == pane->editor()) {
            return pane;
        }
    }
    return nullptr;
}

}  // namespace

void MainWindow::undo() {
    step_history(HistoryStep::undo);
}

void MainWindow::redo() {
    step_history(HistoryStep::redo);
}

// Undoes or redoes one step in the editor that has the focus; with the focus elsewhere, or
// nothing to undo or redo, nothing happens.
void MainWindow::step_history(HistoryStep step) {
    EditorPane* pane = focused_pane(areas_);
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
    refresh_visuals(*pane);
}

void MainWindow::insert_blank_line() {
    const QTextBlock line = output_text()->textCursor().block();
    const QTextBlock next = line.next();
    if (is_blank_block(line) || !next.isValid() || is_blank_block(next)) {
        return;
    }
    // A cursor of its own, so that the editor's cursor stays where it was on its line.
    QTextCursor insertion(next);
    insertion.insertText(QStringLiteral("\n"));
    refresh_visuals(output_pane());
}

void MainWindow::remove_blank_line() {
    const QTextBlock line = output_text()->textCursor().block();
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
    refresh_visuals(output_pane());
}

void MainWindow::clear_all() {
    input_pane().replace_text(QString());
    output_pane().replace_text(QString());
    refresh_visuals(input_pane());
    refresh_visuals(output_pane());
}

void MainWindow::copy_output() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(output_pane().text());
}

}  // namespace quilmere::ui
