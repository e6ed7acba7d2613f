// The file commands: the input editor from a file, the output editor to a file.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>
#include <algorithm>

#include "ui/editor/editor_pane.h"
#include "ui/files/recent_files.h"
#include "ui/files/text_files.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace quilmere::ui {

namespace {

// How many lines of a file the offer to open it in another encoding shows.
constexpr int PREVIEW_LINES = 5;

QString label_of(text::Encoding encoding) {
    // A string_view need not end in a null character, so the length is passed with the pointer.
    const std::string_view label = text::encoding_label(encoding);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

QString open_error(const QString& path, const QString& reason) {
    // One arg() call fills both places in a single pass, so a path that itself contains "%2" keeps
    // it; with chained calls the reason would land inside the path.
    return QStringLiteral("ファイルを開けません: %1\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString ask_for_text_file(Dialogs& dialogs, QWidget* parent) {
    // The spelling "(*.*)" matters: QtDialogs looks for exactly that text and turns it into "(*)"
    // outside Windows.
    return dialogs.open_file_name(
        parent, QStringLiteral("テキストファイルを開く"),
        QStringLiteral("Text File (*.txt);;All Files (*.*);;LRC ファイル (*.lrc)"));
}

}  // namespace

void MainWindow::open_file() {
    const QString path = ask_for_text_file(*dialogs_, this);
    if (!path.isEmpty()) {
        open_path(path);
    }
}

// Returns true once the input holds the file's text, read directly or through the offered
// encoding. On false the input, the start folder and the recent files are as they were.
bool MainWindow::open_path(const QString& path) {
    EncodingOffer offer;
    const FileOutcome read = read_lyric_file(path, &offer);
    if (!read.ok) {
        const QString message = open_error(path, read.error);
        if (!offer.encoding) {
            dialogs_->show_error(this, message);
            return false;
        }
        const QString button = QStringLiteral("%1 として開く").arg(label_of(*offer.encoding));
        if (!dialogs_->show_error_with_offer(this, message, button,
                                             first_lines(offer.text, PREVIEW_LINES))) {
            return false;
        }
        // The offer already carries the decoded text, so accepting it does not read the file
        // again.
        fill_input(offer.text);
        remember_file(path);
        offer_lrc_form(path);
        return true;
    }
    fill_input(read.text);
    remember_file(path);
    offer_lrc_form(path);
    return true;
}

void MainWindow::open_file_with_encoding() {
    const QString path = ask_for_text_file(*dialogs_, this);
    if (path.isEmpty()) {
        return;
    }
    // The labels follow the order of `encodings`, so one index serves for the row selected at
    // first, the previews and the answer.
    const auto encodings = text::choosable_encodings();
    QStringList labels;
    for (const text::EncodingInfo& info : encodings) {
        labels.append(label_of(info.encoding));
    }
    // Read once: the detector, the previews and the text opened all come from these bytes.
    LyricFile file(path);
    const std::optional<text::Encoding> detected = file.detected();
    const auto found = std::find_if(
        encodings.begin(), encodings.end(),
        [&](const text::EncodingInfo& info) { return detected && info.encoding == *detected; });
    // With nothing detected, or an encoding that is not in the list, the first row is selected; a
    // match on the third entry gives 2.
    const int selected = found == encodings.end() ? 0 : static_cast<int>(found - encodings.begin());
    // Captures `file` and `encodings` by reference, so it may be called only while this method
    // runs, as it is during the modal dialog.
    const auto preview = [&](int index) {
        return file.preview_in(encodings[static_cast<std::size_t>(index)].encoding, PREVIEW_LINES);
    };
    const int chosen = dialogs_->choose_encoding(this, labels, selected, preview);
    // Cancelling gives -1, which must be caught before the cast to size_t below would make it a
    // huge index.
    if (chosen < 0 || chosen >= static_cast<int>(encodings.size())) {
        return;
    }
    const FileOutcome read = file.text_in(encodings[static_cast<std::size_t>(chosen)].encoding);
    if (!read.ok) {
        dialogs_->show_error(this, open_error(path, read.error));
        return;
    }
    fill_input(read.text);
    remember_file(path);
    offer_lrc_form(path);
}

// The next open or save dialog starts where this file is, and it heads the recent files.
void MainWindow::remember_file(const QString& path) {
    // Both calls below get absolute paths, so neither depends on the working directory if `path`
    // is relative.
    const QFileInfo file(path);
    dialogs_->start_in(file.absolutePath());
    RecentFiles().add(file.absoluteFilePath());
    update_recent_menu();
}

void MainWindow::update_recent_menu() {
    recent_menu_->clear();
    const QStringList paths = RecentFiles().paths();
    for (const QString& path : paths) {
        QAction* item = recent_menu_->addAction(QDir::toNativeSeparators(path));
        // The path is captured by value, because the list it comes from is gone by the time the
        // item is clicked.
        connect(item, &QAction::triggered, this, [this, path] { open_recent(path); });
    }
    recent_menu_->setEnabled(!paths.isEmpty());
}

// A file that has gone is reported and leaves the list.
void MainWindow::open_recent(const QString& path) {
    // Only a missing file leaves the list; one that exists but cannot be read gets the error from
    // open_path() and keeps its entry.
    if (!QFileInfo::exists(path)) {
        dialogs_->show_error(this, open_error(path, QStringLiteral("ファイルが見つかりません。")));
        RecentFiles().remove(path);
        update_recent_menu();
        return;
    }
    open_path(path);
}

// As 開く fills the input: one undo step, the output left as it is.
void MainWindow::fill_input(const QString& text) {
    input_pane().replace_text(text);
    refresh_visuals(input_pane());
}

void MainWindow::save_output() {
    // The default suffix completes a name typed without one: "song" is saved as "song.txt".
    const QString path =
        dialogs_->save_file_name(this, QStringLiteral("Text File (*.txt)"), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return;
    }
    const FileOutcome written = write_lyric_file(path, output_pane().text());
    if (!written.ok) {
        dialogs_->show_error(this, QStringLiteral("ファイルを保存できません: %1\n%2")
                                       .arg(QDir::toNativeSeparators(path), written.error));
    }
    // A saved output joins the recent files too, so it can be opened from there as input; a failed
    // write changes neither the list nor the start folder.
    if (written.ok) {
        remember_file(path);
    }
}

}  // namespace quilmere::ui
