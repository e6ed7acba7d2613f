#include "ui/window/dialogs.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ui/files/encoding_dialog.h"
#include "ui/window/shift_dialog.h"

namespace quilmere::ui {

namespace {

// "*.*" means every file only to Windows; elsewhere it hides every name without a dot, and
// "*" is the pattern that matches them all. The filter's label stays as it is.
QString platform_filters(QString filters) {
#ifndef Q_OS_WIN
    filters.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
#endif
    return filters;
}

// Qt's own open dialog enables its open button only for a typed name that its list shows, so a
// file that the chosen filter hides opens by Enter alone. This enables the button as well for a
// typed name of an existing file, whatever the filter. The dialog's widgets exist once it is
// shown (a native dialog has none, and its own rules).
class TypedNameOpens : public QObject {
  public:
    explicit TypedNameOpens(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show && name_ == nullptr) {
            name_ = dialog_.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const auto* buttons = dialog_.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            open_ = buttons != nullptr ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (name_ != nullptr && open_ != nullptr) {
                // Connected after the dialog's own handlers, so this has the last word.
                connect(name_, &QLineEdit::textChanged, this, &TypedNameOpens::follow);
                connect(&dialog_, &QFileDialog::filterSelected, this, &TypedNameOpens::follow);
                connect(&dialog_, &QFileDialog::directoryEntered, this, &TypedNameOpens::follow);
                follow();
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void follow() {
        const QString typed = name_->text();
        if (typed.isEmpty() || open_->isEnabled()) {
            return;
        }
        if (QFileInfo(dialog_.directory(), typed).isFile()) {
            open_->setEnabled(true);
        }
    }

    QFileDialog& dialog_;
    QLineEdit* name_ = nullptr;
    QPushButton* open_ = nullptr;
};

}  // namespace

std::unique_ptr<QFileDialog> create_open_dialog(QWidget* parent, const QString& title,
                                                const QString& filters, const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder, platform_filters(filters));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    new TypedNameOpens(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> create_save_dialog(QWidget* parent, const QString& filters,
                                                const QString& default_suffix,
                                                const QString& folder,
                                                const QString& suggested_name) {
    // The static helper cannot add a default suffix, so the dialog is built by hand.
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder, filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(default_suffix);
    if (!suggested_name.isEmpty()) {
        dialog->selectFile(suggested_name);
    }
    return dialog;
}

QString QtDialogs::open_file_name(QWidget* parent, const QString& title, const QString& filters) {
    const std::unique_ptr<QFileDialog> dialog =
        create_open_dialog(parent, title, filters, start_folder_);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst();
}

QString QtDialogs::save_file_name(QWidget* parent, const QString& filters,
                                  const QString& default_suffix, const QString& suggested_name) {
    const std::unique_ptr<QFileDialog> dialog =
        create_save_dialog(parent, filters, default_suffix, start_folder_, suggested_name);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst();
}

void QtDialogs::show_error(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("エラー"), message, QMessageBox::Ok);
}

void QtDialogs::show_information(QWidget* parent, const QString& message) {
    QMessageBox::information(parent, QStringLiteral("情報"), message, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> create_offer_box(QWidget* parent, const QString& message,
                                              const QStringList& offers,
                                              const QStringList& previews,
                                              QList<QAbstractButton*>* offer_buttons) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("エラー"),
                                             message, QMessageBox::Ok, parent);
    // The previews are the file's own text: shown as it stands, never read as markup. With
    // several, each goes under the name of the button that opens it so.
    box->setTextFormat(Qt::PlainText);
    QString informative;
    for (qsizetype k = 0; k < previews.size(); ++k) {
        if (previews.size() > 1) {
            informative += QStringLiteral("<p><b>%1</b></p>").arg(offers.value(k).toHtmlEscaped());
        }
        informative += QStringLiteral("<pre>%1</pre>").arg(previews.at(k).toHtmlEscaped());
    }
    box->setInformativeText(informative);
    for (const QString& offer : offers) {
        QAbstractButton* button = box->addButton(offer, QMessageBox::AcceptRole);
        if (offer_buttons != nullptr) {
            offer_buttons->append(button);
        }
    }
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

int QtDialogs::show_error_with_offers(QWidget* parent, const QString& message,
                                      const QStringList& offers, const QStringList& previews) {
    QList<QAbstractButton*> buttons;
    const std::unique_ptr<QMessageBox> box =
        create_offer_box(parent, message, offers, previews, &buttons);
    box->exec();
    return static_cast<int>(buttons.indexOf(box->clickedButton()));
}

int QtDialogs::choose_encoding(QWidget* parent, const QStringList& labels, int selected,
                               const std::function<QString(int)>& preview,
                               const std::function<bool(int)>& readable) {
    EncodingDialog dialog(labels, selected, preview, readable, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return -1;
    }
    return dialog.chosen();
}

std::optional<ShiftAnswer> QtDialogs::ask_shift(QWidget* parent, const ShiftQuestion& question) {
    ShiftDialog dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.answer();
}

bool QtDialogs::open_url(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace quilmere::ui
