#include "ui/window/shift_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/lyrics/rewriting/time_shift.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

ShiftDialog::ShiftDialog(const ShiftQuestion& question, QWidget* parent)
    : QDialog(parent), form_(question.form) {
    setWindowTitle(QStringLiteral("時刻をずらす"));

    auto* scope = new QLabel(question.selection ? QStringLiteral("選択した行の時刻をずらします。")
                                                : QStringLiteral("入力全体の時刻をずらします。"),
                             this);
    seconds_ = new QLineEdit(this);
    seconds_->setMinimumWidth(seconds_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    const bool lrc = form_ == text::TagForm::lrc;
    auto* hint = new QLabel(QStringLiteral("例: -0.35、+12、1.5（小数は %1 桁まで）\n"
                                           "マイナスで早く、プラスで遅くなります。")
                                .arg(lrc ? 3 : 2),
                            this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("秒数:"), seconds_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scope);
    layout->addLayout(fields);
    layout->addWidget(hint);
    // In the standard form offset_ stays null, so answer() and follow_fields() test the pointer
    // before they read the box.
    if (lrc) {
        offset_ = new QCheckBox(QStringLiteral("[offset:] を反映して取り除く"), this);
        offset_->setEnabled(question.has_offset);
        if (!question.has_offset) {
            offset_->setToolTip(QStringLiteral("テキストに [offset:] の行がありません"));
        }
        layout->addWidget(offset_);
        connect(offset_, &QCheckBox::toggled, this, &ShiftDialog::follow_fields);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(seconds_, &QLineEdit::textChanged, this, &ShiftDialog::follow_fields);
    // Called once directly, since no signal has fired yet and OK has to match the empty field from
    // the start.
    follow_fields();
}

std::optional<ShiftAnswer> ShiftDialog::answer() const {
    if (offset_ != nullptr && offset_->isChecked()) {
        // The 0 is only a filler: with apply_offset set, shift_input_times() takes the amount from
        // the text's header and does not read the shift.
        return ShiftAnswer{0, true};
    }
    const auto shift = text::parse_shift(utf16_view(seconds_->text()), form_);
    if (!shift) {
        return std::nullopt;
    }
    return ShiftAnswer{*shift, false};
}

void ShiftDialog::follow_fields() {
    // The header's own value replaces the number, which is kept for when the box is cleared.
    const bool from_header = offset_ != nullptr && offset_->isChecked();
    seconds_->setEnabled(!from_header);
    ok_->setEnabled(answer().has_value());
}

}  // namespace quilmere::ui
