#pragma once

#include <QWidget>

#include "ui/karaoke/karaoke_look.h"

class QFontComboBox;
class QPushButton;

namespace quilmere::ui {

// The karaoke screen's small preferences row: the unsung and the sung colour (each a button
// that opens the colour dialog) and the font family.
class KaraokePreferences : public QWidget {
    Q_OBJECT

  public:
    explicit KaraokePreferences(const KaraokeLook& look, QWidget* parent = nullptr);

    const KaraokeLook& look() const { return look_; }
    // Shows `look` without telling anyone.
    void show_look(const KaraokeLook& look);

    QPushButton* unsung_button() const { return unsung_button_; }
    QPushButton* sung_button() const { return sung_button_; }
    QFontComboBox* font_box() const { return font_box_; }

  signals:
    // The user changed a colour or the font.
    void look_changed(const KaraokeLook& look);

  private:
    void choose_color(QColor KaraokeLook::*color, const QString& title);
    void show_swatches();

    KaraokeLook look_;
    QPushButton* unsung_button_;
    QPushButton* sung_button_;
    QFontComboBox* font_box_;
};

}  // namespace quilmere::ui
