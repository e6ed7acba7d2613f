#include "ui/window/page_check_commands.h"

#include <QAction>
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
    output.editor()->set_line_commands(
        [this](int position, QObject* owner) { return fix_actions(position, owner); });
}

QList<QAction*> PageCheckCommands::fix_actions(int position, QObject* owner) {
    QList<QAction*> actions;
    for (const text::PageFix& fix : marks_.fixes_at(position)) {
        auto* action = new QAction(fix_label(fix), owner);
        action->setObjectName(QStringLiteral("page_fix"));
        QObject::connect(action, &QAction::triggered, &lifetime_,
                         [this, edit = fix.edit] { apply(edit); });
        actions.append(action);
    }
    return actions;
}

// One undo step; the check follows the edit as it follows any.
void PageCheckCommands::apply(const text::TextEdit& edit) {
    QTextCursor cursor(output_.editor()->document());
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(edit.start));
    cursor.setPosition(static_cast<int>(edit.end), QTextCursor::KeepAnchor);
    cursor.insertText(to_qstring(edit.replacement));
    cursor.endEditBlock();
}

QString fix_label(const text::PageFix& fix) {
    switch (fix.kind) {
        case text::FixKind::end_earlier_line:
            return QStringLiteral("前の行の終わりを %1 にする").arg(to_qstring(fix.time));
        case text::FixKind::start_this_line:
            return QStringLiteral("この行の始まりを %1 にする").arg(to_qstring(fix.time));
        case text::FixKind::join_previous_page:
            return QStringLiteral("前のページとつなげる");
        case text::FixKind::join_next_page:
            return QStringLiteral("次のページとつなげる");
    }
    return {};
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
