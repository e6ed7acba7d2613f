#pragma once

#include <QColor>

class QWidget;

namespace quilmere::ui {

// The editors keep light backgrounds of their own, so their text, caret, selection and line
// numbers keep fixed dark-on-light colours too: taken from a dark desktop they would be light
// grey on near-white. The rest of the window follows the desktop.
inline const QColor EDITOR_BACKGROUND{0xfc, 0xfc, 0xfc};
inline const QColor GUTTER_BACKGROUND{0xe8, 0xe8, 0xe8};
inline const QColor EDITOR_TEXT_COLOR{0x00, 0x00, 0x00};
inline const QColor SELECTION_COLOR{0x2f, 0x65, 0xca};
inline const QColor SELECTED_TEXT_COLOR{0xff, 0xff, 0xff};

// Gives `editor` those colours in every state (active, inactive, disabled); set explicitly,
// they outlast any later change of the desktop's palette.
void apply_editor_colors(QWidget& editor);

}  // namespace quilmere::ui
