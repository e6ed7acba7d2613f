#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QWidget;

namespace quilmere::ui {

class Dialogs;
class EditorPane;

// The file commands: the input editor from a file (開く..., 文字コードを指定して開く..., a
// dropped file, 最近使ったファイル), the output editor to a file (名前を付けて保存...).
class FileCommands : public QObject {
    Q_OBJECT

  public:
    // `recent_menu` is 最近使ったファイル, filled from the preferences here.
    FileCommands(EditorPane& input, EditorPane& output, Dialogs& dialogs, QWidget* window,
                 QMenu* recent_menu);

    void open_file();
    void open_file_with_encoding();
    void save_output();
    // Reads `path` into the input editor; false, after telling the user why, when it cannot.
    bool open_path(const QString& path);

  signals:
    // A file was read into the input.
    void opened(const QString& path);

  private:
    void remember_file(const QString& path);
    void update_recent_menu();
    void open_recent(const QString& path);
    void fill_input(const QString& text, const QString& path);

    EditorPane& input_;
    EditorPane& output_;
    Dialogs& dialogs_;
    QWidget* window_;
    QMenu* recent_menu_;
};

}  // namespace quilmere::ui
