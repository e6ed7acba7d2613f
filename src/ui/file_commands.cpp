// The file commands: the input editor from a file, the output editor to a file.

#include <QDir>

#include "ui/dialogs.h"
#include "ui/editor_pane.h"
#include "ui/main_window.h"
#include "ui/text_files.h"

namespace quilmere::ui {

void MainWindow::open_file() {
    const QString path =
        dialogs_->open_file_name(this, QStringLiteral("テキストファイルを開く"),
                                 QStringLiteral("Text File (*.txt);;All Files (*.*)"));
    // An empty path ends the command with nothing changed and no message.
    if (!path.isEmpty()) {
        open_path(path);
    }
}

bool MainWindow::open_path(const QString& path) {
    // The read comes before any change, so on failure the input pane keeps its text.
    const FileOutcome read = read_lyric_file(path);
    if (!read.ok) {
        // Both values go into one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        dialogs_->show_error(this, QStringLiteral("ファイルを開けません: %1\n%2")
                                       .arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    input_pane().replace_text(read.text);
    // Follows replace_text() so that the refresh works on the new text.
    refresh_visuals(input_pane());
    return true;
}

void MainWindow::save_output() {
    const QString path =
        dialogs_->save_file_name(this, QStringLiteral("Text File (*.txt)"), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return;
    }
    const FileOutcome written = write_lyric_file(path, output_pane().text());
    // A failure only shows the message; the output pane is not touched, so the user can save
    // again.
    if (!written.ok) {
        dialogs_->show_error(this, QStringLiteral("ファイルを保存できません: %1\n%2")
                                       .arg(QDir::toNativeSeparators(path), written.error));
    }
}

}  // namespace quilmere::ui
