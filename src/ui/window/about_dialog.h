#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/window/readme.h"  // the help menu's other command

namespace quilmere::ui {

class Dialogs;

// Who made the program and where to find them; fixed when the program is built.
struct AboutInfo {
    QString author;
    QString x_url;
    QString youtube_url;
};

AboutInfo build_about_info();

inline constexpr int ABOUT_WIDTH = 500;
inline constexpr int ABOUT_HEIGHT = 260;

// The top-left corner that centres a dialog of size `dialog` on `owner`: floor division, so
// that an odd difference rounds the same way on both sides of zero; may be negative.
QPoint centred_position(const QRect& owner, const QSize& dialog);

// The version information window: the owner's title, the author and two links. Fixed in
// size, modal for the whole application, and deleted when closed.
class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    AboutDialog(QWidget* main_window, Dialogs& dialogs, const AboutInfo& info = build_about_info());
};

// Creates a new About dialog, centres it on `main_window`, shows it and returns at once.
AboutDialog* show_about_dialog(QWidget* main_window, Dialogs& dialogs,
                               const AboutInfo& info = build_about_info());

}  // namespace quilmere::ui
