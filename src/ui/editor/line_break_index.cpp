#include "ui/editor/line_break_index.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "text/lyrics/lines/line_rules.h"
#include "ui/editor/utf16_lines.h"

namespace quilmere::ui {

namespace {

// Up to this size an insertion is read character by character; above it from one copy of the
// raw text.
constexpr int SMALL_INSERTION = 64;

}  // namespace

LineBreakIndex::LineBreakIndex(QTextDocument* document) : QObject(document), document_(document) {
    connect(document, &QTextDocument::contentsChange, this, &LineBreakIndex::on_contents_change);
}

std::int64_t LineBreakIndex::line_number_at(const QTextBlock& block) const {
    const int number = block.blockNumber();
    if (!has_inner_breaks_ || number < 0) {
        return number + 1;
    }
    const auto wanted = static_cast<std::size_t>(number) + 1;
    if (breaks_before_.size() < wanted) {
        QTextBlock next = document_->findBlockByNumber(static_cast<int>(breaks_before_.size()) - 1);
        for (; breaks_before_.size() < wanted && next.isValid(); next = next.next()) {
            breaks_before_.push_back(breaks_before_.back() + count_line_breaks(next.text()));
        }
    }
    return number + 1 + breaks_before_[std::min(wanted, breaks_before_.size()) - 1];
}

void LineBreakIndex::on_contents_change(int position, int /*removed*/, int added) {
    // Blocks above the one holding `position` are untouched, and so are their counts.
    const QTextBlock changed = document_->findBlock(position);
    const auto kept = static_cast<std::size_t>(std::max(changed.blockNumber(), 0)) + 1;
    if (breaks_before_.size() > kept) {
        breaks_before_.resize(kept);
    }
    if (!has_inner_breaks_ && added > 0 && inserted_inner_break(position, added)) {
        has_inner_breaks_ = true;
    }
}

bool LineBreakIndex::inserted_inner_break(int position, int added) const {
    // Qt reports the whole document on some replacements, one past its end included.
    const int end = std::min(position + added, document_->characterCount() - 1);
    const auto is_inner_break = [](QChar c) {
        return c != QChar::ParagraphSeparator && text::is_line_break(c.unicode());
    };
    if (end <= position) {
        return false;
    }
    if (end - position <= SMALL_INSERTION) {
        for (int i = position; i < end; ++i) {
            if (is_inner_break(document_->characterAt(i))) {
                return true;
            }
        }
        return false;
    }
    const QString raw = document_->toRawText();
    const QStringView inserted = QStringView(raw).sliced(position, end - position);
    return std::any_of(inserted.begin(), inserted.end(), is_inner_break);
}

}  // namespace quilmere::ui
