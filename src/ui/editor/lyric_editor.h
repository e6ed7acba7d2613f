#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "text/lyrics/tags/tag_form.h"
#include "ui/editor/visible_lines.h"

namespace quilmere::ui {

class LineBreakIndex;
class LineNumberGutter;

// The text area of a pane: plain text, no wrapping, with its own undo history. Time tags are
// blue and blank lines lie on a yellow band; both are worked out for the lines on screen only,
// whenever the view or the text has changed, so their cost does not grow with the text.
// The line-number gutter, and a side column when one is set and shown, sit in the left margin of
// the viewport.
class LyricEditor : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit LyricEditor(QWidget* parent = nullptr);
    ~LyricEditor() override;

    LineNumberGutter* gutter() const { return gutter_; }
    // A strip between the line numbers and the text (the pause column), placed, scrolled and
    // repainted with them; it becomes the editor's child. None at first.
    void set_side_column(QWidget* column);
    QWidget* side_column() const { return side_column_; }
    // Shows or hides the side column; hidden at first.
    void set_side_column_shown(bool shown);
    const LineBreakIndex& line_index() const { return *line_index_; }

    // The form whose tags are blue and whose rules the side column follows; standard at first.
    text::TagForm tag_form() const { return tag_form_; }
    void set_tag_form(text::TagForm form);

    // Commands for the line at a document position, put at the head of the editor's context
    // menu (the page check's fixes of the output); none at first.
    using LineCommands = std::function<QList<QAction*>(int position, QObject* owner)>;
    void set_line_commands(LineCommands commands);
    // The context menu as the editor shows it for document position `position`, not shown.
    std::unique_ptr<QMenu> context_menu_at(int position, QPoint at);

    // Recomputes the tag colours and the bands of the lines on screen now.
    void redecorate();

    // The line being sung, on a band of its own while the song plays: a block number, or -1.
    void set_sung_block(int block);
    int sung_block() const { return sung_block_; }

    // The blank-line bands on screen: the tops of the shown lines that carry one.
    std::vector<qreal> blank_band_tops() const;

    // Geometry helpers for the gutter and for visible_lines().
    QTextBlock first_visible_block() const { return firstVisibleBlock(); }
    QRectF block_geometry(const QTextBlock& block) const;

  signals:
    // A key or a mouse button was released in the editor: the moments at which the pane
    // brings its aids up to date.
    void released();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Copies and drags the selection with every character as it is; Qt's own copy would turn
    // NBSP into a space and U+2028 into LF.
    QMimeData* createMimeDataFromSelection() const override;

  private:
    // What the current decorations were computed for; a change of any part recomputes them.
    struct DecoratedView {
        std::uint64_t edits = 0;
        int first_block = -1;
        int last_block = -1;
        friend bool operator==(const DecoratedView&, const DecoratedView&) = default;
    };

    void decorate(const std::vector<VisibleLine>& lines, bool force);
    void paint_blank_bands(const std::vector<VisibleLine>& lines);
    void update_gutter_area(const QRect& rect, int dy);
    void place_gutter();

    LineNumberGutter* gutter_ = nullptr;
    QWidget* side_column_ = nullptr;
    LineBreakIndex* line_index_ = nullptr;
    std::uint64_t edits_ = 0;
    DecoratedView decorated_;
    text::TagForm tag_form_ = text::TagForm::standard;
    LineCommands line_commands_;
    int sung_block_ = -1;
};

}  // namespace quilmere::ui
