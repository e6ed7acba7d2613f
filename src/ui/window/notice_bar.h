#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace quilmere::ui {

// The bar above the input that offers a choice about the text at hand (restoring an output that
// was not saved, reading a .lrc file as LRC): a line of text and its buttons. One offer at a
// time, the next one waiting; hidden while there is none. Nothing is decided until a button is
// pressed, so no offer stands in the user's way.
class NoticeBar : public QFrame {
    Q_OBJECT

  public:
    explicit NoticeBar(QWidget* parent = nullptr);

    struct Offer {
        QString key;  // names the offer: a new offer with the key of a waiting one replaces it
        QString message;
        QStringList answers;                // the buttons' texts, left to right
        std::function<void(int)> answered;  // with the index of the button pressed
    };
    void offer(Offer offer);
    // Takes the offer named `key` back, shown or waiting.
    void withdraw(const QString& key);

    // What the bar shows now: its text and buttons; empty while hidden.
    QString message() const;
    QList<QPushButton*> buttons() const { return buttons_; }
    bool offers(const QString& key) const;

  private:
    void show_first();

    QLabel* message_ = nullptr;
    QHBoxLayout* button_row_ = nullptr;
    QList<QPushButton*> buttons_;
    std::deque<Offer> offers_;
};

}  // namespace quilmere::ui
