#pragma once

#include <QString>
#include <QUrl>
#include <memory>

class QFileDialog;
class QWidget;

namespace quilmere::ui {

// Every modal dialog and every hand-off to the desktop goes through here, so that tests can
// answer them without blocking.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A path, or an empty string when the user cancels.
    virtual QString open_file_name(QWidget* parent, const QString& title,
                                   const QString& filters) = 0;
    virtual QString save_file_name(QWidget* parent, const QString& filters,
                                   const QString& default_suffix) = 0;

    // A modal error box titled "エラー" with an OK button.
    virtual void show_error(QWidget* parent, const QString& message) = 0;

    // Opens a file or a web address with the desktop's default application.
    virtual void open_url(const QUrl& url) = 0;
};

// The real Qt dialogs and QDesktopServices.
class QtDialogs final : public Dialogs {
  public:
    QString open_file_name(QWidget* parent, const QString& title, const QString& filters) override;
    QString save_file_name(QWidget* parent, const QString& filters,
                           const QString& default_suffix) override;
    void show_error(QWidget* parent, const QString& message) override;
    void open_url(const QUrl& url) override;
};

// The open-file dialog exactly as QtDialogs shows it, built but not shown, so that it can be
// looked at without running it.
std::unique_ptr<QFileDialog> create_open_dialog(QWidget* parent, const QString& title,
                                                const QString& filters);

}  // namespace quilmere::ui
