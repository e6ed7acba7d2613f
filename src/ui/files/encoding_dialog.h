#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPlainTextEdit;

namespace quilmere::ui {

// The choice of the encoding a file is opened in, with the file's first lines as the chosen
// encoding reads them.
class EncodingDialog : public QDialog {
    Q_OBJECT

  public:
    EncodingDialog(const QStringList& labels, int selected, std::function<QString(int)> preview,
                   QWidget* parent = nullptr);

    int chosen() const;
    QComboBox* choice() const { return choice_; }
    QPlainTextEdit* preview_text() const { return preview_text_; }

  private:
    void show_preview(int index);

    std::function<QString(int)> preview_;
    QComboBox* choice_ = nullptr;
    QPlainTextEdit* preview_text_ = nullptr;
};

}  // namespace quilmere::ui
