/*
 * Each file or error dialog blocks its caller until the user closes it; nothing is kept between
 * calls.
 */
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace quilmere::ui {

QString QtDialogs::open_file_name(QWidget* parent, const QString& title, const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filters);
}

QString QtDialogs::save_file_name(QWidget* parent, const QString& filters,
                                  const QString& default_suffix) {
    // The static helper cannot add a default suffix, so the dialog is built by hand.
    QFileDialog dialog(parent, QString(), QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // With the suffix "txt", typing "song" gives "song.txt"; a name that already has a suffix
    // stays as typed.
    dialog.setDefaultSuffix(default_suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::show_error(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("エラー"), message, QMessageBox::Ok);
}

void QtDialogs::open_url(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

}  // namespace quilmere::ui
