#include "ui/window/at_lines_offer.h"

#include <QAction>
#include <QTextBlock>
#include <QTextDocument>

#include "text/lyrics/lines/at_lines.h"
#include "ui/session/format_parameters.h"
#include "ui/text_bridge.h"
#include "ui/window/file_commands.h"
#include "ui/window/notice_bar.h"

namespace quilmere::ui {

namespace {

const QString KEY = QStringLiteral("at_lines");

}  // namespace

AtLinesOffer::AtLinesOffer(QTextDocument* input, const FormatParameters& parameters,
                           const FileCommands& files, NoticeBar& bar, QAction* choice,
                           QObject* parent)
    : QObject(parent), input_(input), parameters_(parameters), bar_(bar), choice_(choice) {
    connect(input, &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { follow_edit(position, added); });
    connect(&files, &FileCommands::opened, this, [this](const QString&, bool new_text) {
        if (new_text) {
            answered_ = false;
        }
    });
    connect(&parameters, &FormatParameters::changed, this, [this] {
        if (parameters_.at_lines_apart()) {
            bar_.withdraw(KEY);
        }
    });
}

void AtLinesOffer::follow_edit(int position, int added) {
    if (input_->isEmpty()) {
        answered_ = false;
        bar_.withdraw(KEY);
        return;
    }
    // Typing reads its own line only; a paste, a file or a command reads the text, once the
    // edit is done.
    const bool one_line = added <= 1 && !is_at_line_text(input_->findBlock(position).text());
    if (answered_ || parameters_.at_lines_apart() || pending_ || one_line) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(this, &AtLinesOffer::look, Qt::QueuedConnection);
}

bool AtLinesOffer::is_at_line_text(const QString& line) {
    return text::is_at_line(utf16_view(line));
}

void AtLinesOffer::look() {
    pending_ = false;
    if (answered_ || parameters_.at_lines_apart()) {
        return;
    }
    int count = 0;
    for (QTextBlock block = input_->begin(); block.isValid(); block = block.next()) {
        count += is_at_line_text(block.text()) ? 1 : 0;
    }
    if (count == 0) {
        bar_.withdraw(KEY);
        return;
    }
    bar_.offer({KEY,
                QStringLiteral("@ 行（ルビ・曲の情報）が %1 行あります。歌詞と分けて整形しますか？")
                    .arg(count),
                {QStringLiteral("分ける"), QStringLiteral("このまま")},
                [this](int answer) {
                    answered_ = true;
                    if (answer == 0 && !choice_->isChecked()) {
                        choice_->trigger();
                    }
                }});
}

}  // namespace quilmere::ui
