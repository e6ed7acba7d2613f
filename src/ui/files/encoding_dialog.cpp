#include "ui/files/encoding_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilmere::ui {

EncodingDialog::EncodingDialog(const QStringList& labels, int selected,
                               std::function<QString(int)> preview,
                               std::function<bool(int)> readable, QWidget* parent)
    : QDialog(parent), preview_(std::move(preview)), readable_(std::move(readable)) {
    setWindowTitle(QStringLiteral("文字コードを指定して開く"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    choice_ = new QComboBox(this);
    choice_->addItems(labels);
    form->addRow(QStringLiteral("文字コード"), choice_);
    layout->addLayout(form);
    preview_text_ = new QPlainTextEdit(this);
    preview_text_->setReadOnly(true);
    preview_text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(preview_text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(choice_, &QComboBox::currentIndexChanged, this, &EncodingDialog::show_preview);
    choice_->setCurrentIndex(selected);
    show_preview(choice_->currentIndex());
    resize(560, 360);
}

int EncodingDialog::chosen() const {
    // The index is the same after OK and Cancel, so the caller has to check the dialog's result
    // first.
    return choice_->currentIndex();
}

void EncodingDialog::show_preview(int index) {
    preview_text_->setPlainText(preview_ && index >= 0 ? preview_(index) : QString());
    // The preview says why an encoding does not read the file; OK would only say it again.
    ok_->setEnabled(index >= 0 && (!readable_ || readable_(index)));
}

}  // namespace quilmere::ui
