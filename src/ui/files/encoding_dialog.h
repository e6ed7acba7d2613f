#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace quilmere::ui {

// The choice of the encoding a file is opened in, with the file's first lines as the chosen
// encoding reads them. OK is offered only for an encoding that reads the file.
class EncodingDialog : public QDialog {
    Q_OBJECT

  public:
    // `readable(index)` tells whether the encoding of `index` reads the file; none: all do.
    EncodingDialog(const QStringList& labels, int selected, std::function<QString(int)> preview,
                   std::function<bool(int)> readable = {}, QWidget* parent = nullptr);

    int chosen() const;
    QComboBox* choice() const { return choice_; }
    QPlainTextEdit* preview_text() const { return preview_text_; }
    QPushButton* ok_button() const { return ok_; }

  private:
    void show_preview(int index);

    std::function<QString(int)> preview_;
    std::function<bool(int)> readable_;
    QPushButton* ok_ = nullptr;
    QComboBox* choice_ = nullptr;
    QPlainTextEdit* preview_text_ = nullptr;
};

}  // namespace quilmere::ui
