// The page check of the output: the marks in its gutter, the shortest page the check lets pass
// (in the 間の分布 dock, kept in QSettings) and 次の問題へ.

#include <QLineEdit>
#include <QTextCursor>

#include "text/lyrics/tags/format_defaults.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/text_bridge.h"
#include "ui/pages/page_marks.h"
#include "ui/pauses/pause_panel.h"
#include "ui/window/main_window.h"
#include "ui/window/view_settings.h"

namespace quilmere::ui {

void MainWindow::restore_page_check() {
    page_marks_ = new PageMarks(output_pane(), this);
    LineNumberGutter* gutter = output_pane().line_numbers();
    gutter->set_mark_tips([this](std::size_t start) { return page_marks_->tip_at(start); });
    const auto follow_findings = [this, gutter] {
        gutter->update();
        pause_panel_->show_findings(page_marks_->count());
    };
    connect(page_marks_, &PageMarks::changed, this, follow_findings);
    follow_findings();

    // The shortest page is read like the threshold; while the entry does not parse, the check
    // keeps the last one that did, and so do the preferences, which hold only what was typed.
    QLineEdit* entry = pause_panel_->min_page_entry();
    const auto apply_entry = [this, entry] {
        const auto min_page = text::parse_threshold(utf16_view(entry->text()));
        if (min_page) {
            page_marks_->set_min_page(text::threshold_milliseconds(*min_page));
        }
        return min_page.has_value();
    };
    entry->setText(
        view_settings()
            ->value(QLatin1String(MIN_PAGE_KEY), QString::fromUtf8(text::DEFAULT_MIN_PAGE))
            .toString());
    apply_entry();
    connect(entry, &QLineEdit::textChanged, this, [entry, apply_entry] {
        if (apply_entry()) {
            view_settings()->setValue(QLatin1String(MIN_PAGE_KEY), entry->text());
        }
    });
}

void MainWindow::go_to_next_finding() {
    LyricEditor* editor = output_text();
    const std::optional<int> next = page_marks_->next_marked_line(editor->textCursor().position());
    if (!next) {
        return;
    }
    QTextCursor cursor(editor->document());
    cursor.setPosition(*next);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    editor->setFocus();
}

}  // namespace quilmere::ui
