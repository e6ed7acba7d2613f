#include "ui/karaoke/karaoke_preferences.h"

#include <QColorDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

namespace quilmere::ui {

namespace {

// The colour in a grey frame, which shows white on a white button too.
QIcon swatch(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::gray);
    QPainter painter(&pixmap);
    painter.fillRect(1, 1, 14, 14, color);
    return QIcon(pixmap);
}

}  // namespace

KaraokePreferences::KaraokePreferences(const KaraokeLook& look, QWidget* parent)
    : QWidget(parent),
      unsung_button_(new QPushButton(QStringLiteral("歌う前の色..."), this)),
      sung_button_(new QPushButton(QStringLiteral("歌った色..."), this)),
      font_box_(new QFontComboBox(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(unsung_button_);
    row->addWidget(sung_button_);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("フォント:"), this));
    row->addWidget(font_box_, 1);
    row->addStretch(1);
    // The keys of the screen (Space, the arrows) stay with the screen unless the font box is
    // clicked into.
    for (QWidget* child :
         {static_cast<QWidget*>(unsung_button_), static_cast<QWidget*>(sung_button_)}) {
        child->setFocusPolicy(Qt::ClickFocus);
    }
    font_box_->setFocusPolicy(Qt::ClickFocus);
    show_look(look);

    connect(unsung_button_, &QPushButton::clicked, this,
            [this] { choose_color(&KaraokeLook::unsung, QStringLiteral("歌う前の色")); });
    connect(sung_button_, &QPushButton::clicked, this,
            [this] { choose_color(&KaraokeLook::sung, QStringLiteral("歌った色")); });
    connect(font_box_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        look_.font_family = font.family();
        emit look_changed(look_);
    });
}

void KaraokePreferences::show_look(const KaraokeLook& look) {
    look_ = look;
    show_swatches();
    const QSignalBlocker blocker(font_box_);
    font_box_->setCurrentFont(QFont(drawn_family(look)));
}

void KaraokePreferences::show_swatches() {
    unsung_button_->setIcon(swatch(look_.unsung));
    sung_button_->setIcon(swatch(look_.sung));
}

void KaraokePreferences::choose_color(QColor KaraokeLook::*color, const QString& title) {
    const QColor chosen = QColorDialog::getColor(look_.*color, this, title);
    if (chosen.isValid() && chosen != look_.*color) {
        look_.*color = chosen;
        show_swatches();
        emit look_changed(look_);
    }
}

}  // namespace quilmere::ui
