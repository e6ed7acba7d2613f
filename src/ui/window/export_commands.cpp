#include "ui/window/export_commands.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

#include "files/atomic_write.h"
#include "ui/karaoke/karaoke_look.h"
#include "ui/karaoke/timing_refusal_text.h"
#include "ui/session/session.h"
#include "ui/window/dialogs.h"

namespace quilmere::ui {

namespace {

// A long list of refusing lines names the first of them; the rest are counted.
constexpr qsizetype NAMED_LINES = 10;

struct FormatFile {
    const char* filter;
    const char* suffix;
    const char* late;  // what is too late for the format
};

FormatFile file_of(text::SubtitleFormat format) {
    switch (format) {
        case text::SubtitleFormat::ass:
            return {"ASS カラオケ字幕 (*.ass)", "ass", "10 時間以上の時刻は ASS に書けません"};
        case text::SubtitleFormat::srt:
            return {"SRT 字幕 (*.srt)", "srt", "100 時間以上の時刻は SRT に書けません"};
        case text::SubtitleFormat::vtt:
            break;
    }
    return {"WebVTT 字幕 (*.vtt)", "vtt", "100 時間以上の時刻は WebVTT に書けません"};
}

text::AssColour ass_colour(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue()),
            static_cast<std::uint8_t>(255 - colour.alpha())};
}

// The karaoke screen's font and colours, in the export's style.
text::AssStyle screen_style() {
    const KaraokeLook look = load_karaoke_look();
    text::AssStyle style;
    style.font = drawn_family(look).toStdString();
    style.sung = ass_colour(look.sung);
    style.unsung = ass_colour(look.unsung);
    return style;
}

QString refusal_message(const text::SubtitleExport& exported, const FormatFile& file) {
    struct Named {
        std::size_t line;
        QString why;
    };
    std::vector<Named> lines;
    for (const text::RefusedTimedLine& refused : exported.refused) {
        lines.push_back({refused.line, timing_refusal_text(refused.reason)});
    }
    for (const text::LateLine& late : exported.too_late) {
        lines.push_back({late.line, QString::fromUtf8(file.late)});
    }
    std::sort(lines.begin(), lines.end(),
              [](const Named& a, const Named& b) { return a.line < b.line; });
    QStringList said{QStringLiteral("字幕に書き出せません。")};
    const auto named = std::min(static_cast<qsizetype>(lines.size()), NAMED_LINES);
    for (qsizetype i = 0; i < named; ++i) {
        const Named& line = lines[static_cast<std::size_t>(i)];
        said.append(QStringLiteral("%1 行目: %2").arg(line.line + 1).arg(line.why));
    }
    if (static_cast<qsizetype>(lines.size()) > named) {
        said.append(QStringLiteral("ほか %1 行").arg(static_cast<qsizetype>(lines.size()) - named));
    }
    return said.join(QLatin1Char('\n'));
}

// What was left out, or nothing.
QString left_out_message(const text::SubtitleCounts& left_out, text::SubtitleFormat format) {
    QStringList parts;
    if (left_out.pages > 0) {
        parts.append(QStringLiteral("ページ %1").arg(left_out.pages));
    }
    if (left_out.lines > 0) {
        parts.append(QStringLiteral("行 %1").arg(left_out.lines));
    }
    if (left_out.ruby > 0) {
        parts.append(QStringLiteral("ルビの行 %1").arg(left_out.ruby));
    }
    if (parts.isEmpty()) {
        return {};
    }
    QString message =
        QStringLiteral("書き出さなかったもの: %1").arg(parts.join(QStringLiteral("、")));
    if (left_out.ruby > 0 && format != text::SubtitleFormat::vtt) {
        message += QStringLiteral("\n（ルビは WebVTT にだけ書けます）");
    }
    return message;
}

}  // namespace

void ExportCommands::export_as(text::SubtitleFormat format) {
    const FormatFile file = file_of(format);
    const QByteArray output = session_.output_text().toUtf8();
    const text::SubtitleExport exported =
        text::export_subtitles(std::string_view(output.constData(), output.size()), format,
                               session_.output_form(), {}, screen_style());
    if (!exported.done()) {
        dialogs_.show_error(window_, refusal_message(exported, file));
        return;
    }
    const QString path = dialogs_.save_file_name(window_, QString::fromUtf8(file.filter),
                                                 QString::fromUtf8(file.suffix), {});
    if (path.isEmpty()) {
        return;
    }
    const files::WriteOutcome written = files::write_file_atomically(path, exported.text);
    if (!written.ok) {
        dialogs_.show_error(window_, QStringLiteral("ファイルを保存できません: %1\n%2")
                                         .arg(QDir::toNativeSeparators(path), written.error));
        return;
    }
    const QString said = left_out_message(exported.left_out, format);
    if (!said.isEmpty()) {
        dialogs_.show_information(window_, said);
    }
}

}  // namespace quilmere::ui
