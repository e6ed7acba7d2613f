#include "ui/editor/lyric_editor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include "ui/editor/decorations.h"
#include "ui/editor/editor_colors.h"
#include "ui/editor/editor_font.h"
#include "ui/editor/line_break_index.h"
#include "ui/editor/line_number_gutter.h"

namespace quilmere::ui {

LyricEditor::LyricEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(true);
    setFrameShape(QFrame::NoFrame);
    // Both bars stay, as the pane's grid has them. A bar that came and went would change the
    // viewport's width, and Qt lays out every block again at each new width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    apply_editor_colors(*this);

    line_index_ = new LineBreakIndex(document());
    gutter_ = new LineNumberGutter(this);
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        ++edits_;
        // Numbers below an edit may all move, also where the editor repaints nothing; the
        // pause after a line changes with the line below it.
        gutter_->update();
        if (side_column_ != nullptr && side_column_->isVisible()) {
            side_column_->update();
        }
    });
    connect(this, &QPlainTextEdit::updateRequest, this, &LyricEditor::update_gutter_area);
    setFont(editor_font(font()));
    place_gutter();
}

LyricEditor::~LyricEditor() = default;

void LyricEditor::redecorate() {
    decorate(visible_lines(*this), true);
    viewport()->update();
    gutter_->update();
    if (side_column_ != nullptr) {
        side_column_->update();
    }
}

void LyricEditor::set_tag_form(text::TagForm form) {
    if (form != tag_form_) {
        tag_form_ = form;
        redecorate();
    }
}

void LyricEditor::set_side_column(QWidget* column) {
    side_column_ = column;
    column->setParent(this);
    column->hide();
    place_gutter();
}

void LyricEditor::set_side_column_shown(bool shown) {
    if (side_column_ != nullptr) {
        side_column_->setVisible(shown);
        place_gutter();
    }
}

std::vector<qreal> LyricEditor::blank_band_tops() const {
    std::vector<qreal> tops;
    for (const VisibleLine& line : visible_lines(*this)) {
        if (line.blank) {
            tops.push_back(line.top);
        }
    }
    return tops;
}

QRectF LyricEditor::block_geometry(const QTextBlock& block) const {
    return blockBoundingGeometry(block).translated(contentOffset());
}

void LyricEditor::keyPressEvent(QKeyEvent* event) {
    // Tab is a character here; with Ctrl it leaves the editor, as in a dialog. Qt's own focus
    // chain would refuse, for an editor that takes tabs.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Backtab &&
         modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    }
    // Alt with a key opens a menu or runs a command, or does nothing: Qt would type the letter.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
        !event->text().isEmpty() && event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    // Qt answers Shift+Return with U+2028, a break inside the paragraph; here it starts a new
    // line like Return does.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LyricEditor::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    emit released();
}

void LyricEditor::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    emit released();
}

void LyricEditor::resizeEvent(QResizeEvent* event) {
    // Qt calls this when the viewport changes size; the gutter keeps to its height.
    QPlainTextEdit::resizeEvent(event);
    place_gutter();
}

void LyricEditor::paintEvent(QPaintEvent* event) {
    const std::vector<VisibleLine> lines = visible_lines(*this);
    decorate(lines, false);
    paint_blank_bands(lines);
    QPlainTextEdit::paintEvent(event);
}

void LyricEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        place_gutter();
    }
}

void LyricEditor::set_sung_block(int block) {
    if (block != sung_block_) {
        sung_block_ = block;
        viewport()->update();
    }
}

void LyricEditor::set_line_commands(LineCommands commands) {
    line_commands_ = std::move(commands);
}

std::unique_ptr<QMenu> LyricEditor::context_menu_at(int position, QPoint at) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(at));
    const QList<QAction*> commands =
        line_commands_ ? line_commands_(position, menu.get()) : QList<QAction*>();
    if (!commands.isEmpty()) {
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
        menu->insertActions(first, commands);
        menu->insertSeparator(first);
    }
    return menu;
}

void LyricEditor::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (the menu key, Shift+F10), for the cursor's line: the one 次の問題へ
    // went to.
    const int position = event->reason() == QContextMenuEvent::Mouse
                             ? cursorForPosition(event->pos()).position()
                             : textCursor().position();
    context_menu_at(position, event->pos())->exec(event->globalPos());
}

QMimeData* LyricEditor::createMimeDataFromSelection() const {
    QString selected = textCursor().selectedText();
    // Block breaks come as U+2029; no other U+2029 can be in the document.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(selected);
    return data;
}

void LyricEditor::decorate(const std::vector<VisibleLine>& lines, bool force) {
    DecoratedView view{edits_, -1, -1};
    if (!lines.empty()) {
        view.first_block = lines.front().block.blockNumber();
        view.last_block = lines.back().block.blockNumber();
    }
    if (!force && view == decorated_) {
        return;
    }
    decorated_ = view;
    setExtraSelections(time_tag_selections(lines, tag_form_));
}

void LyricEditor::paint_blank_bands(const std::vector<VisibleLine>& lines) {
    // Painted under the text rather than set as a format, so that the band spans the whole
    // width of each shown line and stays out of the document and its undo history.
    QPainter painter(viewport());
    const qreal width = viewport()->width();
    for (const VisibleLine& line : lines) {
        if (line.blank) {
            painter.fillRect(QRectF(0, line.top, width, line.height), BLANK_LINE_COLOR);
        } else if (line.block.blockNumber() == sung_block_) {
            painter.fillRect(QRectF(0, line.top, width, line.height), SUNG_LINE_COLOR);
        }
    }
}

void LyricEditor::update_gutter_area(const QRect& rect, int dy) {
    for (QWidget* strip : {static_cast<QWidget*>(gutter_), side_column_}) {
        if (strip == nullptr) {
            continue;
        }
        if (dy != 0) {
            strip->scroll(0, dy);
        } else {
            strip->update(0, rect.y(), strip->width(), rect.height());
        }
    }
}

void LyricEditor::place_gutter() {
    const int width = gutter_->sizeHint().width();
    // isHidden, not isVisible: the column counts before the window is first shown too.
    const int column =
        side_column_ == nullptr || side_column_->isHidden() ? 0 : side_column_->sizeHint().width();
    if (viewportMargins().left() != width + column) {
        setViewportMargins(width + column, 0, 0, 0);
    }
    const QRect shown = viewport()->geometry();
    gutter_->setGeometry(shown.left() - width - column, shown.top(), width, shown.height());
    if (side_column_ != nullptr) {
        side_column_->setGeometry(shown.left() - column, shown.top(), column, shown.height());
    }
}

}  // namespace quilmere::ui
