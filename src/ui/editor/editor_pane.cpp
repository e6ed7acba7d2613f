#include "ui/editor/editor_pane.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "ui/editor/document_text.h"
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

    // Whatever changes the text, typing, a paste, a command or undo, the aids follow, once the
    // edit is done: while the document reports it, its layout still has the old lines. A key or
    // a mouse button released in the editor brings them up to date at once.
    connect(editor_->document(), &QTextDocument::contentsChange, this, [this] {
        if (!refresh_pending_) {
            refresh_pending_ = true;
            QMetaObject::invokeMethod(this, &EditorPane::refresh_visuals, Qt::QueuedConnection);
        }
    });
    connect(editor_, &LyricEditor::released, this, &EditorPane::refresh_visuals);
}

QString EditorPane::text() const {
    return document_text(*editor_->document());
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

void EditorPane::rewrite_text(const QString& text) {
    const QString old = this->text();
    const qsizetype shorter = std::min(old.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == text[head]) {
        ++head;
    }
    if (head == old.size() && head == text.size()) {
        return;
    }
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
    }
    QTextDocument* document = editor_->document();
    // Where the selection's two ends stand, as a line and a column: a rewrite that keeps the
    // lines keeps them there; one that drops lines takes the selection to the changed part.
    struct Place {
        int line;
        int column;
    };
    const auto place_of = [document](int position) {
        const QTextBlock block = document->findBlock(position);
        return Place{block.blockNumber(), position - block.position()};
    };
    const QTextCursor before = editor_->textCursor();
    const Place anchor = place_of(before.anchor());
    const Place position = place_of(before.position());
    const int lines = document->blockCount();

    editor_->setExtraSelections({});
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(head));
    cursor.setPosition(static_cast<int>(old.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - tail - head));
    cursor.endEditBlock();
    // As in replace_text: the next typed text is an undo step of its own.
    document->setModified(false);

    if (document->blockCount() == lines) {
        const auto position_of = [document](Place place) {
            const QTextBlock block = document->findBlockByNumber(place.line);
            return block.position() + std::min(place.column, block.length() - 1);
        };
        QTextCursor after(document);
        after.setPosition(position_of(anchor));
        after.setPosition(position_of(position), QTextCursor::KeepAnchor);
        editor_->setTextCursor(after);
    } else {
        editor_->setTextCursor(cursor);
    }
}

void EditorPane::refresh_visuals() {
    refresh_pending_ = false;
    editor_->redecorate();
}

}  // namespace quilmere::ui
