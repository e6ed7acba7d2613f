#pragma once

#include <QString>

namespace quilmere::ui {

// Puts Qt's own texts (the editors' context menu, the file dialogs, message-box buttons) into
// Japanese like the rest of the window, from Qt's "qtbase_ja" translation in `directory`,
// Qt's own translations folder by default. Call once the application exists. Without the
// file Qt's English texts stay, and nothing is said: gives whether it was installed.
bool install_qt_translations();
bool install_qt_translations(const QString& directory);

}  // namespace quilmere::ui
