#include "ui/karaoke/timing_refusal_text.h"

#include <QStringList>
#include <algorithm>

namespace quilmere::ui {

namespace {

constexpr qsizetype NAMED_LINES = 10;

}  // namespace

QString timing_refusal_text(text::TimingRefusal reason) {
    switch (reason) {
        case text::TimingRefusal::tags_out_of_order:
            return QStringLiteral("時刻が逆順です");
        case text::TimingRefusal::starts_too_early:
            return QStringLiteral("前の行の始まりより早く始まります");
        case text::TimingRefusal::repeat_line:
            return QStringLiteral(
                "繰り返し行は歌う時刻が一つに決まりません。ツール → タグの形式 → "
                "「繰り返し行を展開する」をオンにして自動整形してください");
        case text::TimingRefusal::below_zero:
            return QStringLiteral("[offset:] で時刻が 0 秒より前になります");
    }
    return {};
}

QString timing_refusal_message(const text::TimingRead& read) {
    QStringList lines{QStringLiteral("この歌詞はカラオケ画面に出せません。")};
    const auto named = std::min(static_cast<qsizetype>(read.refused.size()), NAMED_LINES);
    for (qsizetype i = 0; i < named; ++i) {
        const text::RefusedTimedLine& line = read.refused[static_cast<std::size_t>(i)];
        lines.append(
            QStringLiteral("%1 行目: %2").arg(line.line + 1).arg(timing_refusal_text(line.reason)));
    }
    if (static_cast<qsizetype>(read.refused.size()) > named) {
        lines.append(
            QStringLiteral("ほか %1 行").arg(static_cast<qsizetype>(read.refused.size()) - named));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quilmere::ui
