#pragma once

#include <QString>

class QWidget;

namespace quilmere::ui {

class Dialogs;
class FormatParameters;

// settings.json: the two parameters and the window's geometry, written on closing and by
// デフォルトに戻す, which also puts the parameters back to those of a first start.
class SettingsCommands {
  public:
    SettingsCommands(FormatParameters& parameters, QWidget* window, Dialogs& dialogs)
        : parameters_(parameters), window_(window), dialogs_(dialogs) {}

    void reset_settings();
    // False when the file could not be written; last_error() tells why.
    bool save_settings();
    const QString& last_error() const { return last_error_; }

  private:
    FormatParameters& parameters_;
    QWidget* window_;
    Dialogs& dialogs_;
    QString last_error_;
};

// The window's geometry as settings.json keeps it, "WxH+X+Y".
QString geometry_string(const QWidget& window);

}  // namespace quilmere::ui
