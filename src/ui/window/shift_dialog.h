#pragma once

#include <QDialog>
#include <optional>

#include "ui/window/dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quilmere::ui {

// 時刻をずらす: a signed number of seconds, or, in the LRC form, the text's own "[offset:]"
// header. OK stays disabled while the number does not read.
class ShiftDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ShiftDialog(const ShiftQuestion& question, QWidget* parent = nullptr);

    // What the fields say now; nothing while the number does not read.
    std::optional<ShiftAnswer> answer() const;

    QLineEdit* seconds_field() const { return seconds_; }
    QCheckBox* offset_box() const { return offset_; }  // null in the standard form
    QPushButton* ok_button() const { return ok_; }

  private:
    void follow_fields();

    text::TagForm form_;
    QLineEdit* seconds_ = nullptr;
    QCheckBox* offset_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace quilmere::ui
