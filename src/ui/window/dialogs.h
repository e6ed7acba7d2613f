#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "text/lyrics/tags/tag_form.h"

class QAbstractButton;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace quilmere::ui {

// What the time shift dialog is asked with.
struct ShiftQuestion {
    text::TagForm form = text::TagForm::standard;  // how many decimals the number may have
    bool selection = false;                        // the selected lines move, not the whole input
    bool has_offset = false;  // the text has an "[offset:]" header to apply (the LRC form)
};

// What the user chose there: a number of milliseconds, or the text's "[offset:]" header.
struct ShiftAnswer {
    text::Milliseconds shift = 0;
    bool apply_offset = false;
};

// Every modal dialog and every hand-off to the desktop goes through here, so that tests can
// answer them without blocking.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A path, or an empty string when the user cancels.
    virtual QString open_file_name(QWidget* parent, const QString& title,
                                   const QString& filters) = 0;
    // `suggested_name` is the file name the dialog offers at first; empty for none.
    virtual QString save_file_name(QWidget* parent, const QString& filters,
                                   const QString& default_suffix,
                                   const QString& suggested_name) = 0;

    // A modal error box titled "エラー" with an OK button.
    virtual void show_error(QWidget* parent, const QString& message) = 0;

    // A modal information box with an OK button.
    virtual void show_information(QWidget* parent, const QString& message) = 0;

    // The time shift dialog. Nothing when the user cancels.
    virtual std::optional<ShiftAnswer> ask_shift(QWidget* parent, const ShiftQuestion& question) {
        static_cast<void>(parent);
        static_cast<void>(question);
        return std::nullopt;
    }

    // The same error box with a button for each of `offers` beside OK, and under the message
    // the text `previews` holds for each. The index of the offer the user presses, or -1 for OK
    // or closing the box. Dialogs that have no such box show the plain one.
    virtual int show_error_with_offers(QWidget* parent, const QString& message,
                                       const QStringList& offers, const QStringList& previews) {
        static_cast<void>(offers);
        static_cast<void>(previews);
        show_error(parent, message);
        return -1;
    }

    // A choice among `labels`, `selected` chosen at first, showing `preview(index)` for the
    // one chosen, which may be chosen only where `readable(index)`. The index chosen, or -1 when
    // the user cancels.
    virtual int choose_encoding(QWidget* parent, const QStringList& labels, int selected,
                                const std::function<QString(int)>& preview,
                                const std::function<bool(int)>& readable) {
        static_cast<void>(parent);
        static_cast<void>(labels);
        static_cast<void>(selected);
        static_cast<void>(preview);
        static_cast<void>(readable);
        return -1;
    }

    // The folder the open and save dialogs start in from now on: that of the file last opened
    // or saved in this run.
    virtual void start_in(const QString& folder) { static_cast<void>(folder); }

    // Opens a file or a web address with the desktop's default application; false when the
    // desktop could not.
    virtual bool open_url(const QUrl& url) = 0;
};

// The real Qt dialogs and QDesktopServices.
class QtDialogs final : public Dialogs {
  public:
    QString open_file_name(QWidget* parent, const QString& title, const QString& filters) override;
    QString save_file_name(QWidget* parent, const QString& filters, const QString& default_suffix,
                           const QString& suggested_name) override;
    void show_error(QWidget* parent, const QString& message) override;
    int show_error_with_offers(QWidget* parent, const QString& message, const QStringList& offers,
                               const QStringList& previews) override;
    void show_information(QWidget* parent, const QString& message) override;
    std::optional<ShiftAnswer> ask_shift(QWidget* parent, const ShiftQuestion& question) override;
    int choose_encoding(QWidget* parent, const QStringList& labels, int selected,
                        const std::function<QString(int)>& preview,
                        const std::function<bool(int)>& readable) override;
    void start_in(const QString& folder) override { start_folder_ = folder; }
    bool open_url(const QUrl& url) override;

  private:
    QString start_folder_;  // empty: the platform's default
};

// The open-file dialog exactly as QtDialogs shows it, built but not shown, so that it can be
// looked at without running it.
// It starts in `folder`, or where the platform chooses when that is empty.
std::unique_ptr<QFileDialog> create_open_dialog(QWidget* parent, const QString& title,
                                                const QString& filters,
                                                const QString& folder = QString());

// The save dialog as QtDialogs shows it, built but not shown.
std::unique_ptr<QFileDialog> create_save_dialog(QWidget* parent, const QString& filters,
                                                const QString& default_suffix,
                                                const QString& folder = QString(),
                                                const QString& suggested_name = QString());

// The error box with offers exactly as QtDialogs shows it, built but not shown; `offer_buttons`
// gets the offers' buttons, in their order.
std::unique_ptr<QMessageBox> create_offer_box(QWidget* parent, const QString& message,
                                              const QStringList& offers,
                                              const QStringList& previews,
                                              QList<QAbstractButton*>* offer_buttons);

}  // namespace quilmere::ui
