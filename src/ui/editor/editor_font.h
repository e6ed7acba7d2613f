#pragma once

#include <QFont>

namespace quilmere::ui {

// The editors' font: one that holds Latin letters, digits and Japanese alike, so that a line
// that begins with kana is drawn like any other, its tags too (with two fonts Qt gives the
// characters next to kana the kana's font). Noto Sans Mono CJK JP where it is installed, or
// another Japanese font that also has Latin; the desktop's font where there is none.
QFont editor_font(const QFont& desktop_font);

}  // namespace quilmere::ui
