#include "ui/window/document_status.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTextDocument>

#include "ui/session/session.h"
#include "ui/window/file_commands.h"

namespace quilmere::ui {

namespace {

// How long a save's confirmation stays, in milliseconds.
constexpr int CONFIRMATION_SHOWN = 8000;

}  // namespace

DocumentStatus::DocumentStatus(Session& session, const FileCommands& files, QStatusBar* bar)
    : QObject(bar), session_(session), files_(files), bar_(bar) {
    input_ = new QLabel;
    output_ = new QLabel;
    warning_ = new QLabel;
    warning_->setStyleSheet(QStringLiteral("color: #b00020;"));
    bar->addPermanentWidget(warning_);
    bar->addPermanentWidget(input_);
    bar->addPermanentWidget(output_);

    connect(&files, &FileCommands::opened, this, [this](const QString&, bool new_text) {
        // An output left from before now belongs to another text.
        stale_output_ = new_text && !session_.output_document()->isEmpty();
        show_state();
    });
    connect(&files, &FileCommands::saved, this, [this](const QString& path) {
        bar_->showMessage(QStringLiteral("保存しました: %1").arg(QFileInfo(path).fileName()),
                          CONFIRMATION_SHOWN);
        show_state();
    });
    connect(&session, &Session::formatted, this, [this] {
        stale_output_ = false;
        show_state();
    });
    connect(&session, &Session::input_changed, this, &DocumentStatus::show_state);
    connect(&session, &Session::output_changed, this, [this] {
        if (session_.output_document()->isEmpty()) {
            stale_output_ = false;
        }
        show_state();
    });
    show_state();
}

QString DocumentStatus::input_text() const {
    return input_->text();
}

QString DocumentStatus::output_text() const {
    return output_->text();
}

QString DocumentStatus::warning_text() const {
    return warning_->text();
}

void DocumentStatus::show_state() {
    const QString& path = files_.input_path();
    // Read from the documents' sizes, not their texts: this runs after every keystroke.
    input_->setText(path.isEmpty() || session_.input_document()->isEmpty()
                        ? QStringLiteral("入力: 貼り付け")
                        : QStringLiteral("入力: %1").arg(QFileInfo(path).fileName()));
    input_->setToolTip(QDir::toNativeSeparators(path));
    if (session_.output_document()->isEmpty()) {
        output_->setText(QStringLiteral("出力: なし"));
    } else if (session_.output_unsaved()) {
        output_->setText(QStringLiteral("出力: 未保存"));
    } else {
        output_->setText(QStringLiteral("出力: 保存済み（%1）")
                             .arg(QDir::toNativeSeparators(files_.saved_path())));
    }
    warning_->setText(stale_output_ ? QStringLiteral("出力は前の入力のものです") : QString());
    warning_->setVisible(stale_output_);
}

}  // namespace quilmere::ui
