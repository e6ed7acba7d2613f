#include "ui/window/file_commands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "ui/editor/editor_pane.h"
#include "ui/files/recent_files.h"
#include "ui/files/text_files.h"
#include "ui/session/session.h"
#include "ui/window/dialogs.h"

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

FileCommands::FileCommands(Session& session, EditorPane& input, EditorPane& output,
                           Dialogs& dialogs, QWidget* window, QMenu* recent_menu)
    : session_(session),
      input_(input),
      output_(output),
      dialogs_(dialogs),
      window_(window),
      recent_menu_(recent_menu) {
    update_recent_menu();
}

void FileCommands::open_file() {
    const QString path = ask_for_text_file(dialogs_, window_);
    if (!path.isEmpty()) {
        open_path(path);
    }
}

bool FileCommands::open_path(const QString& path) {
    // Read once: the UTF-8 check, the detector, the offers' previews and the text opened all
    // come from these bytes, each encoding decoded once.
    LyricFile file(path);
    const FileOutcome read = file.text_in(text::Encoding::utf8);
    if (read.ok) {
        fill_input(read.text, path, text::Encoding::utf8);
        return true;
    }
    const QString message = open_error(path, read.error);
    // Only offered: the detector's answer is a guess until the user has seen the text.
    const std::vector<text::Encoding> offered = file.offered();
    if (offered.empty()) {
        // Read, but in no encoding the program can tell: the user may know it.
        dialogs_.show_error(
            window_, file.read_error().isEmpty()
                         ? message + QStringLiteral("\nファイル → 文字コードを指定して開く... "
                                                    "で文字コードを選べます。")
                         : message);
        return false;
    }
    QStringList buttons;
    QStringList previews;
    for (const text::Encoding encoding : offered) {
        buttons.append(QStringLiteral("%1 として開く").arg(label_of(encoding)));
        previews.append(file.preview_in(encoding, PREVIEW_LINES));
    }
    const int chosen = dialogs_.show_error_with_offers(window_, message, buttons, previews);
    if (chosen < 0 || chosen >= static_cast<int>(offered.size())) {
        return false;
    }
    const text::Encoding encoding = offered[static_cast<std::size_t>(chosen)];
    const FileOutcome other = file.text_in(encoding);
    if (!other.ok) {
        dialogs_.show_error(window_, open_error(path, other.error));
        return false;
    }
    fill_input(other.text, path, encoding);
    return true;
}

void FileCommands::open_file_with_encoding() {
    const QString path = ask_for_text_file(dialogs_, window_);
    if (path.isEmpty()) {
        return;
    }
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
    const int selected = found == encodings.end() ? 0 : static_cast<int>(found - encodings.begin());
    const auto preview = [&](int index) {
        return file.preview_in(encodings[static_cast<std::size_t>(index)].encoding, PREVIEW_LINES);
    };
    const auto readable = [&](int index) {
        return file.text_in(encodings[static_cast<std::size_t>(index)].encoding).ok;
    };
    const int chosen = dialogs_.choose_encoding(window_, labels, selected, preview, readable);
    if (chosen < 0 || chosen >= static_cast<int>(encodings.size())) {
        return;
    }
    const text::Encoding encoding = encodings[static_cast<std::size_t>(chosen)].encoding;
    const FileOutcome read = file.text_in(encoding);
    if (!read.ok) {
        dialogs_.show_error(window_, open_error(path, read.error));
        return;
    }
    fill_input(read.text, path, encoding);
}

// The next open or save dialog starts where this file is, and it heads the recent files.
void FileCommands::remember_file(const QString& path, std::optional<text::Encoding> encoding) {
    const QFileInfo file(path);
    dialogs_.start_in(file.absolutePath());
    const std::string_view name =
        encoding && *encoding != text::Encoding::utf8 ? text::encoding_option_name(*encoding) : "";
    RecentFiles().add(file.absoluteFilePath(),
                      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    update_recent_menu();
}

void FileCommands::update_recent_menu() {
    recent_menu_->clear();
    const QStringList paths = RecentFiles().paths();
    for (const QString& path : paths) {
        QAction* item = recent_menu_->addAction(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { open_recent(path); });
    }
    recent_menu_->setEnabled(!paths.isEmpty());
}

// A file that has gone is reported and leaves the list.
void FileCommands::open_recent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        dialogs_.show_error(window_,
                            open_error(path, QStringLiteral("ファイルが見つかりません。")));
        RecentFiles().remove(path);
        update_recent_menu();
        return;
    }
    // Read in the encoding it was read in last time, without asking again; where that no
    // longer reads it (it was changed meanwhile), as 開く reads it.
    const auto encoding = text::encoding_from_name(RecentFiles().encoding_of(path).toStdString());
    if (encoding) {
        LyricFile file(path);
        const FileOutcome read = file.text_in(*encoding);
        if (read.ok) {
            fill_input(read.text, path, *encoding);
            return;
        }
    }
    open_path(path);
}

// As 開く fills the input: one undo step, the output left as it is.
void FileCommands::fill_input(const QString& text, const QString& path, text::Encoding encoding) {
    const bool new_text = text != input_.text();
    input_.replace_text(text);
    input_path_ = QFileInfo(path).absoluteFilePath();
    remember_file(path, encoding);
    emit opened(path, new_text);
}

// The name the save dialog offers: the last one saved to, or the input's file as .txt.
QString FileCommands::suggested_name() const {
    if (!saved_path_.isEmpty()) {
        return QFileInfo(saved_path_).fileName();
    }
    if (!input_path_.isEmpty()) {
        return QFileInfo(input_path_).completeBaseName() + QStringLiteral(".txt");
    }
    return {};
}

void FileCommands::save_output() {
    const QString path = dialogs_.save_file_name(window_, QStringLiteral("Text File (*.txt)"),
                                                 QStringLiteral("txt"), suggested_name());
    if (path.isEmpty()) {
        return;
    }
    const QString output = output_.text();
    const FileOutcome written = write_lyric_file(path, output);
    if (!written.ok) {
        dialogs_.show_error(window_, QStringLiteral("ファイルを保存できません: %1\n%2")
                                         .arg(QDir::toNativeSeparators(path), written.error));
    }
    if (written.ok) {
        saved_path_ = QFileInfo(path).absoluteFilePath();
        session_.mark_output_saved();
        remember_file(path);
        emit saved(path);
    }
}

}  // namespace quilmere::ui
