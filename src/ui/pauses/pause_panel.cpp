#include "ui/pauses/pause_panel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/lyrics/tags/time_tags.h"
#include "ui/pauses/pause_bins.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_column.h"

namespace quilmere::ui {

namespace {

// A pause as the suggestion reads it, on the chart's axis: shorter and longer ones count at its
// ends, and are said so rather than by a figure the suggestion never used.
QString axis_figure(text::Milliseconds pause) {
    if (pause < text::to_milliseconds(PauseBins::AXIS_START)) {
        return QStringLiteral("%1 秒未満")
            .arg(seconds_figure(text::to_milliseconds(PauseBins::AXIS_START)));
    }
    if (pause > text::to_milliseconds(PauseBins::AXIS_END)) {
        return QStringLiteral("%1 秒以上").arg(PauseBins::AXIS_END / 100);
    }
    return QStringLiteral("%1 秒").arg(seconds_figure(pause));
}

}  // namespace

QString advice_text(const text::ThresholdAdvice& advice) {
    switch (advice.reason) {
        case text::NoSuggestion::too_few:
            return QStringLiteral("間が %1 件未満のため、閾値を提案できません")
                .arg(text::FEWEST_PAUSES_TO_SUGGEST);
        case text::NoSuggestion::no_split:
            return QStringLiteral("間が二つの群に分かれず、閾値を提案できません");
        case text::NoSuggestion::none:
            break;
    }
    if (!advice.suggestion) {
        return {};
    }
    const text::ThresholdSuggestion& found = *advice.suggestion;
    // Two short lines, one a group, rather than one that wraps in a narrow dock.
    return QStringLiteral("段落内の間 %1 件: 最長 %2\n段落間の間 %3 件: 最短 %4")
        .arg(found.below)
        .arg(axis_figure(found.longest_below))
        .arg(found.above)
        .arg(axis_figure(found.shortest_above));
}

PausePanel::PausePanel(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    chart_ = new PauseChart;
    column->addWidget(chart_, 1);

    // The button, and under it the dock's whole width for the line that tells what it found.
    auto* advice_row = new QHBoxLayout;
    advice_row->setContentsMargins(6, 0, 6, 0);
    suggest_button_ = new QPushButton(QStringLiteral("閾値を提案"));
    suggest_button_->setFocusPolicy(Qt::TabFocus);
    suggest_button_->setToolTip(QStringLiteral(
        "入力の間を対数の目盛りで短い群（段落の中）と長い群（段落の間）に分け、その境に閾値を"
        "置きます。\n境は、隣り合う二つの間の開きが大きく、両側の件数が釣り合う所です"
        "（長い群は全体の半分まで）。\n閾値はその開きの中ほど、1/100 秒単位に切り上げます。"));
    advice_row->addWidget(suggest_button_);
    advice_row->addStretch(1);
    column->addLayout(advice_row);
    // The note's two lines are kept free whether or not it is shown, so that the button above
    // stays where it is when a note comes or goes.
    auto* note_room = new QWidget;
    auto* note_layout = new QVBoxLayout(note_room);
    note_layout->setContentsMargins(0, 0, 0, 0);
    advice_note_ = new QLabel;
    advice_note_->setWordWrap(true);
    advice_note_->setContentsMargins(6, 0, 6, 0);
    advice_note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    advice_note_->hide();
    note_layout->addWidget(advice_note_);
    note_layout->addStretch(1);
    note_room->setFixedHeight(2 * advice_note_->fontMetrics().lineSpacing() + 2);
    column->addWidget(note_room);

    auto* check_row = new QHBoxLayout;
    check_row->setContentsMargins(6, 0, 6, 0);
    check_row->addWidget(new QLabel(QStringLiteral("最短ページ")));
    min_page_entry_ = new QLineEdit;
    min_page_entry_->setToolTip(
        QStringLiteral("これより短く表示されるページに印を付けます（mm:ss:SS）"));
    // Eight characters of text, as the threshold entry counts them, plus the frame.
    min_page_entry_->setFixedWidth(
        QFontMetrics(min_page_entry_->font()).horizontalAdvance(QString(10, QLatin1Char('0'))) +
        12);
    check_row->addWidget(min_page_entry_);
    check_row->addStretch(1);
    findings_count_ = new QLabel;
    check_row->addWidget(findings_count_);
    column->addLayout(check_row);

    connect(suggest_button_, &QPushButton::clicked, this, &PausePanel::suggestion_requested);
    // A note about a text that has been read again would tell of pauses no longer shown.
    connect(chart_, &PauseChart::pauses_read, this, [this] { show_note({}); });
    show_findings(0);
}

void PausePanel::show_advice(const text::ThresholdAdvice& advice) {
    show_note(advice_text(advice));
}

void PausePanel::show_note(const QString& note) {
    advice_note_->setText(note);
    advice_note_->setVisible(!note.isEmpty());
}

void PausePanel::show_findings(std::size_t count) {
    findings_count_->setText(count == 0 ? QStringLiteral("問題なし")
                                        : QStringLiteral("問題 %1 件").arg(count));
}

}  // namespace quilmere::ui
