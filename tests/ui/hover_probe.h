#pragma once

// Hovering a line of an editor as the mouse does, and reading the tooltip that comes up.

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <cstdint>

#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"

namespace quilmere::ui::testing {

// A point in the middle of the shown line that begins text line `number` (1-based).
inline QPoint point_on_line(const LyricEditor& editor, std::int64_t number) {
    for (const VisibleLine& line : visible_lines(editor)) {
        if (line.number == number) {
            return {40, static_cast<int>(line.top + line.height / 2)};
        }
    }
    qFatal("line %lld is not on screen", static_cast<long long>(number));
}

// Hovers `widget` at `at` as the mouse does: the widget gets a tooltip event at that point. The
// tip's text, or empty.
inline QString tip_at(QWidget& widget, QPoint at) {
    // A tip hides after a short delay; the next one is read only once the last has gone.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) {
        qFatal("a tooltip stays up");
    }
    QHelpEvent event(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Hovers the line in the editor's viewport.
inline QString hover(const LyricEditor& editor, std::int64_t number) {
    return tip_at(*editor.viewport(), point_on_line(editor, number));
}

}  // namespace quilmere::ui::testing
