#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace quilmere::ui {

// Numbers the text's lines at block starts. A block ends with one line break, but U+2028,
// U+0085, VT, FF and U+001C..U+001E end lines inside a block too, so the number of a block's
// first line is its block number plus the inner breaks of all blocks above it. Those counts
// are cached from the top down and dropped from the first changed block on, so numbering the
// lines near an edit costs only the blocks between the edit and the view.
class LineBreakIndex : public QObject {
    Q_OBJECT

  public:
    explicit LineBreakIndex(QTextDocument* document);

    // 1-based number of the line that begins at the start of `block`.
    std::int64_t line_number_at(const QTextBlock& block) const;

  private:
    void on_contents_change(int position, int removed, int added);
    bool inserted_inner_break(int position, int added) const;

    QTextDocument* document_;
    // Entry n: inner breaks in blocks 0..n-1. Only entries of unchanged blocks are kept.
    mutable std::vector<std::int64_t> breaks_before_{0};
    // Until the first inner break arrives, a block's line number is its block number + 1.
    bool has_inner_breaks_ = false;
};

}  // namespace quilmere::ui
