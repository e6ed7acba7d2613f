#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace quilmere::ui {

class FileCommands;
class Session;

// The status bar's account of the texts: which file the input came from (or 「貼り付け」),
// whether the output is saved and where, each save confirmed, and a warning while the output
// was made from another text than the file opened since.
class DocumentStatus : public QObject {
    Q_OBJECT

  public:
    DocumentStatus(Session& session, const FileCommands& files, QStatusBar* bar);

    QString input_text() const;
    QString output_text() const;
    // 「出力は前の入力のものです」 while it applies, or empty.
    QString warning_text() const;

  private:
    void show_state();

    Session& session_;
    const FileCommands& files_;
    QStatusBar* bar_;
    QLabel* input_ = nullptr;
    QLabel* output_ = nullptr;
    QLabel* warning_ = nullptr;
    bool stale_output_ = false;
};

}  // namespace quilmere::ui
