// The 表示 menu: aids that show the timing of the text beside it.

#include <QAction>
#include <QLineEdit>
#include <QSignalBlocker>

#include "text/time_tags.h"
#include "ui/editor_pane.h"
#include "ui/lyric_editor.h"
#include "ui/main_window.h"
#include "ui/pause_column.h"
#include "ui/text_bridge.h"
#include "ui/view_settings.h"

namespace quilmere::ui {

void MainWindow::show_pause_column() {
    const bool shown = commands_.show_pause_column->isChecked();
    for (EditorPane* pane : areas_) {
        pane->editor()->set_pause_column_shown(shown);
    }
    view_settings()->setValue(QLatin1String(PAUSE_COLUMN_KEY), shown);
}

void MainWindow::restore_view() {
    // The column's bold figures follow the threshold as it is typed.
    const auto follow_threshold = [this] {
        const auto threshold = text::parse_threshold(utf16_view(threshold_var()));
        for (EditorPane* pane : areas_) {
            pane->editor()->pause_column()->set_threshold(threshold);
        }
    };
    connect(threshold_entry_, &QLineEdit::textChanged, this, follow_threshold);
    follow_threshold();

    const bool shown = view_settings()->value(QLatin1String(PAUSE_COLUMN_KEY), false).toBool();
    commands_.show_pause_column->setChecked(shown);
    for (EditorPane* pane : areas_) {
        pane->editor()->set_pause_column_shown(shown);
    }
}

}  // namespace quilmere::ui
