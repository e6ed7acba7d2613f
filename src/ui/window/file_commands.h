#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "text/encoding/text_encoding.h"

class QMenu;
class QWidget;

namespace quilmere::ui {

class Dialogs;
class EditorPane;
class Session;

// The file commands: the input editor from a file (開く..., 文字コードを指定して開く..., a
// dropped file, 最近使ったファイル), the output editor to a file (名前を付けて保存...).
class FileCommands : public QObject {
    Q_OBJECT

  public:
    // `recent_menu` is 最近使ったファイル, filled from the preferences here.
    FileCommands(Session& session, EditorPane& input, EditorPane& output, Dialogs& dialogs,
                 QWidget* window, QMenu* recent_menu);

    void open_file();
    void open_file_with_encoding();
    void save_output();
    // Reads `path` into the input editor; false, after telling the user why, when it cannot.
    bool open_path(const QString& path);

    // The file the input was last read from, and the one the output was last saved to; empty
    // for none.
    const QString& input_path() const { return input_path_; }
    const QString& saved_path() const { return saved_path_; }

  signals:
    // A file was read into the input; `new_text` unless it held the text the input held.
    void opened(const QString& path, bool new_text);
    // The output was written to `path`.
    void saved(const QString& path);

  private:
    // `encoding`: the one the input was read in, where it was not UTF-8.
    void remember_file(const QString& path, std::optional<text::Encoding> encoding = {});
    void update_recent_menu();
    void open_recent(const QString& path);
    void fill_input(const QString& text, const QString& path, text::Encoding encoding);

    QString suggested_name() const;

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    Dialogs& dialogs_;
    QWidget* window_;
    QMenu* recent_menu_;
    QString input_path_;
    QString saved_path_;
};

}  // namespace quilmere::ui
