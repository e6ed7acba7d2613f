#pragma once

#include <QString>

class QWidget;

namespace quilmere::ui {

class Dialogs;

inline constexpr const char* README_FILE = "read me.txt";

// The directory of the running program, where the read-me file lies; not the working
// directory, which holds the settings.
QString get_app_dir();

// Where the read-me file is for a program in `app_dir`: beside it (the build tree, or a copy
// put there by hand), else in the data folder of the installed layout, `../share/quilmere`.
// Empty when neither holds the file.
QString find_readme(const QString& app_dir);

// Opens the read-me file of the running program with the desktop's default application, or
// shows an error box when it is missing.
void open_readme(QWidget* parent, Dialogs& dialogs);

// The same, for the program in `app_dir`.
void open_readme_in(const QString& app_dir, QWidget* parent, Dialogs& dialogs);

}  // namespace quilmere::ui
