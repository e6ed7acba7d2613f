#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quilmere::ui {

class MainWindow;

// Opens the file named on the command line into the input, as 開く would (with the same error
// box and offer). `files` are the arguments after the program's name, once QApplication has
// taken its own options. When more than one file is named, the rest are not opened and `warn`
// gets one line for standard error, before the file is opened (its error box may wait).
void open_command_line_files(MainWindow& window, const QStringList& files,
                             const std::function<void(const QString&)>& warn);

}  // namespace quilmere::ui
