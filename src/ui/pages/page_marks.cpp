#include "ui/pages/page_marks.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "text/lyrics/pages/page_check.h"
#include "text/lyrics/tags/format_defaults.h"
#include "ui/editor/document_text.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

text::Milliseconds default_min_page() {
    return text::threshold_milliseconds(
        text::parse_threshold_utf8(text::DEFAULT_MIN_PAGE).value_or(0));
}

std::u16string to_u16(const QString& text) {
    const std::u16string_view view = utf16_view(text);
    return {view.begin(), view.end()};
}

}  // namespace

QString finding_tip(const text::LineFinding& finding) {
    const QString figure =
        QString::fromStdString(text::finding_seconds(finding.kind, finding.figure));
    switch (finding.kind) {
        case text::FindingKind::short_page:
            return QStringLiteral("短いページ: %1 秒").arg(figure);
        case text::FindingKind::tags_out_of_order:
            return QStringLiteral("時刻が逆順です");
        case text::FindingKind::overlap:
            return QStringLiteral("前の行の終わりより %1 秒早く始まります").arg(figure);
    }
    return {};
}

PageMarks::PageMarks(QTextDocument* document, QObject* parent)
    : QObject(parent), document_(document), tracker_(text::TagForm::standard, default_min_page()) {
    connect(document_, &QTextDocument::contentsChange, this, &PageMarks::follow_edit);
    check_all();
}

void PageMarks::set_rules(text::ReadingRules rules) {
    if (rules != tracker_.rules()) {
        tracker_.set_rules(rules, tracker_.min_page());
        emit changed();
    }
}

void PageMarks::set_min_page(text::Milliseconds min_page) {
    if (min_page != tracker_.min_page()) {
        tracker_.set_rules(tracker_.rules(), min_page);
        emit changed();
    }
}

void PageMarks::check_all() {
    tracker_.reset(to_u16(document_text(*document_)));
}

void PageMarks::follow_edit(int position, int removed, int added) {
    // Blocks are joined by one position, as the pane's text joins them by LF. Qt reports a
    // change of the whole document with a position too many on either side; such a report
    // does not fit the text that is kept, and the whole text is read instead.
    const auto size = static_cast<std::size_t>(document_->characterCount() - 1);
    const auto at = static_cast<std::size_t>(position);
    const auto cut = static_cast<std::size_t>(removed);
    const auto put = static_cast<std::size_t>(added);
    const std::size_t kept = tracker_.text().size();
    // A report has to fit the kept text and explain the new size. With 10 characters kept,
    // replacing 2 at position 4 by 3 must leave 11. A report of 11 removed from those 10 fails at
    // once.
    if (position < 0 || at + cut > kept || at + put > size || kept - cut + put != size) {
        check_all();
    } else {
        QTextCursor cursor(document_);
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        QString inserted = cursor.selectedText();
        // selectedText() separates blocks by U+2029, while the kept text has LF there; left alone,
        // line ends in inserted text would not be seen as such.
        inserted.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (!tracker_.replace(at, cut, utf16_view(inserted))) {
            check_all();
        }
    }
    emit changed();
}

QString PageMarks::tip_at(std::size_t start) const {
    QStringList lines;
    for (const text::LineFinding& finding : tracker_.findings_at(start)) {
        lines << finding_tip(finding);
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<text::PageFix> PageMarks::fixes_at(int position) const {
    std::vector<text::PageFix> fixes;
    const std::u16string_view text = tracker_.text();
    if (position < 0 || static_cast<std::size_t>(position) > text.size()) {
        return fixes;
    }
    const std::size_t start = text::line_start_at(text, static_cast<std::size_t>(position));
    for (const text::LineFinding& finding : tracker_.findings_at(start)) {
        for (text::PageFix& fix : text::page_fixes(text, tracker_.form(), finding)) {
            fixes.push_back(std::move(fix));
        }
    }
    return fixes;
}

// Expects a position of 0 or more, since the cast would turn a negative one into a huge offset.
std::optional<int> PageMarks::next_marked_line(int position) const {
    const std::size_t next = tracker_.next_marked_line(static_cast<std::size_t>(position));
    if (next == std::u16string_view::npos) {
        return std::nullopt;
    }
    return static_cast<int>(next);
}

}  // namespace quilmere::ui
