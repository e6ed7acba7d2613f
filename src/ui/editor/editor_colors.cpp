/*
 * Starts from the widget's current palette and overrides four roles for all colour groups at once,
 * so the other roles stay as they were.
 */
#include "ui/editor/editor_colors.h"

#include <QPalette>
#include <QWidget>

namespace quilmere::ui {

void apply_editor_colors(QWidget& editor) {
    QPalette colors = editor.palette();
    colors.setColor(QPalette::Base, EDITOR_BACKGROUND);
    colors.setColor(QPalette::Text, EDITOR_TEXT_COLOR);
    colors.setColor(QPalette::Highlight, SELECTION_COLOR);
    colors.setColor(QPalette::HighlightedText, SELECTED_TEXT_COLOR);
    editor.setPalette(colors);
}

}  // namespace quilmere::ui
