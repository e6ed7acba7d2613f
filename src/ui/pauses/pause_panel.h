#pragma once

#include <QString>
#include <QWidget>

#include "text/lyrics/pauses/threshold_suggestion.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilmere::ui {

class PauseChart;

// What the 間の分布 dock holds: the chart; under it 閾値を提案 and a line that tells what the
// suggestion found or why there is none; then the shortest page the check lets pass, and how
// many findings the check has in the output.
class PausePanel : public QWidget {
    Q_OBJECT

  public:
    explicit PausePanel(QWidget* parent = nullptr);

    PauseChart* chart() const { return chart_; }
    QPushButton* suggest_button() const { return suggest_button_; }
    // The line under the button; empty until a suggestion is asked for, and again once the
    // text it was made from is read again.
    QLabel* advice_note() const { return advice_note_; }
    QLineEdit* min_page_entry() const { return min_page_entry_; }
    QLabel* findings_count() const { return findings_count_; }

    // Tells what a suggestion found, or why there is none.
    void show_advice(const text::ThresholdAdvice& advice);
    void show_findings(std::size_t count);

  signals:
    void suggestion_requested();

  private:
    // The line under the button, hidden while it is empty.
    void show_note(const QString& note);

    PauseChart* chart_ = nullptr;
    QPushButton* suggest_button_ = nullptr;
    QLabel* advice_note_ = nullptr;
    QLineEdit* min_page_entry_ = nullptr;
    QLabel* findings_count_ = nullptr;
};

// The line that tells what a suggestion found, or why there is none.
QString advice_text(const text::ThresholdAdvice& advice);

}  // namespace quilmere::ui
