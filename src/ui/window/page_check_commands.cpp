#include "ui/window/page_check_commands.h"

#include <QLineEdit>
#include <QTextCursor>

#include "text/lyrics/tags/format_defaults.h"
#include "text/lyrics/tags/time_tags.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/line_number_gutter.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pages/page_marks.h"
#include "ui/pauses/pause_panel.h"
#include "ui/text_bridge.h"
#include "ui/view_settings.h"

namespace quilmere::ui {

PageCheckCommands::PageCheckCommands(PageMarks& marks, EditorPane& output, PausePanel& panel)
    : marks_(marks), output_(output), panel_(panel) {
    LineNumberGutter* gutter = output.line_numbers();
    gutter->set_mark_tips([this](std::size_t start) { return marks_.tip_at(start); });
    const auto follow_findings = [this, gutter] {
        gutter->update();
        panel_.show_findings(marks_.count());
    };
    QObject::connect(&marks, &PageMarks::changed, &lifetime_, follow_findings);
    follow_findings();
    restore_min_page();
}

void PageCheckCommands::restore_min_page() {
    // The shortest page is read like the threshold; while the entry does not parse, the check
    // keeps the last one that did, and so do the preferences, which hold only what was typed.
    QLineEdit* entry = panel_.min_page_entry();
    const auto apply_entry = [this, entry] {
        const auto min_page = text::parse_threshold(utf16_view(entry->text()));
        if (min_page) {
            marks_.set_min_page(text::threshold_milliseconds(*min_page));
        }
        return min_page.has_value();
    };
    entry->setText(
        view_settings()
            ->value(QLatin1String(MIN_PAGE_KEY), QString::fromUtf8(text::DEFAULT_MIN_PAGE))
            .toString());
    apply_entry();
    QObject::connect(entry, &QLineEdit::textChanged, entry, [entry, apply_entry] {
        if (apply_entry()) {
            view_settings()->setValue(QLatin1String(MIN_PAGE_KEY), entry->text());
        }
    });
}

void PageCheckCommands::go_to_next_finding() {
    LyricEditor* editor = output_.editor();
    const std::optional<int> next = marks_.next_marked_line(editor->textCursor().position());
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
