#include "ui/window/notice_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace quilmere::ui {

NoticeBar::NoticeBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("notice_bar"));
    setFrameShape(QFrame::StyledPanel);
    // A pale amber, as information bars are, readable in the light and the dark palette alike
    // since the text colour is set with it.
    setStyleSheet(QStringLiteral(
        "#notice_bar { background: #fff4ce; border: 1px solid #e0c068; border-radius: 3px; }"
        "#notice_bar QLabel { color: #3a3000; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    message_ = new QLabel;
    message_->setWordWrap(true);
    row->addWidget(message_, 1);
    button_row_ = new QHBoxLayout;
    button_row_->setSpacing(4);
    row->addLayout(button_row_);
    hide();
}

void NoticeBar::offer(Offer offer) {
    const auto same = std::find_if(offers_.begin(), offers_.end(),
                                   [&](const Offer& waiting) { return waiting.key == offer.key; });
    if (same != offers_.end()) {
        *same = std::move(offer);
    } else {
        offers_.push_back(std::move(offer));
    }
    show_first();
}

void NoticeBar::withdraw(const QString& key) {
    const auto gone = std::remove_if(offers_.begin(), offers_.end(),
                                     [&](const Offer& waiting) { return waiting.key == key; });
    if (gone != offers_.end()) {
        offers_.erase(gone, offers_.end());
        show_first();
    }
}

QString NoticeBar::message() const {
    return offers_.empty() ? QString() : offers_.front().message;
}

bool NoticeBar::offers(const QString& key) const {
    return std::any_of(offers_.begin(), offers_.end(),
                       [&](const Offer& waiting) { return waiting.key == key; });
}

void NoticeBar::show_first() {
    // Later: the button pressed is still sending its signal.
    for (QPushButton* button : buttons_) {
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    if (offers_.empty()) {
        message_->clear();
        hide();
        return;
    }
    const Offer& first = offers_.front();
    message_->setText(first.message);
    for (int i = 0; i < first.answers.size(); ++i) {
        auto* button = new QPushButton(first.answers[i]);
        button->setFocusPolicy(Qt::TabFocus);
        button_row_->addWidget(button);
        buttons_.append(button);
        const QString key = first.key;
        // Answered once: the offer leaves the bar before its answer runs, which may offer
        // again.
        connect(button, &QPushButton::clicked, this, [this, key, i] {
            const auto it = std::find_if(offers_.begin(), offers_.end(),
                                         [&](const Offer& waiting) { return waiting.key == key; });
            if (it == offers_.end()) {
                return;
            }
            const std::function<void(int)> answered = it->answered;
            offers_.erase(it);
            show_first();
            if (answered) {
                answered(i);
            }
        });
    }
    show();
}

}  // namespace quilmere::ui
