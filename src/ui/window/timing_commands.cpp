#include "ui/window/timing_commands.h"

#include <QStringList>
#include <QTextCursor>
#include <algorithm>
#include <optional>
#include <string>

#include "text/lyrics/rewriting/tag_conversion.h"
#include "text/lyrics/rewriting/time_shift.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/session/session.h"
#include "ui/text_bridge.h"
#include "ui/window/dialogs.h"

namespace quilmere::ui {

namespace {

// A long list of refusing lines names the first of them; the rest are counted.
constexpr qsizetype NAMED_LINES = 10;

// The user's wording for one refused line. The form matters only for too_late, where it picks the
// limit that is named: 100 minutes in the standard form, 1,000,000 in LRC.
QString refusal_text(text::Refusal reason, text::TagForm form) {
    switch (reason) {
        case text::Refusal::below_zero:
            return QStringLiteral("時刻が 0 秒より前になります");
        case text::Refusal::too_late:
            return form == text::TagForm::standard
                       ? QStringLiteral("100 分以上の時刻は標準の形式で書けません")
                       : QStringLiteral("100 万分以上の時刻は書けません");
        case text::Refusal::repeat_line:
            return QStringLiteral(
                "繰り返し行は標準の形式にありません。ツール → タグの形式 → "
                "「繰り返し行を展開する」をオンにして自動整形してから変換してください");
        case text::Refusal::offset_not_a_number:
            return QStringLiteral("[offset:] の値がミリ秒の整数ではありません");
        case text::Refusal::several_offsets:
            return QStringLiteral("[offset:] の行が複数あります");
    }
    return {};
}

// "`headline`" and one line for each refusing line of the text, numbered from 1.
QString refusal_message(const QString& headline, const std::vector<text::RefusedLine>& refused,
                        text::TagForm form) {
    QStringList lines{headline};
    // With 13 refused lines, named is 10 and a last line counts the other 3; with 10 or fewer,
    // each is named and no count follows.
    const auto named = std::min(static_cast<qsizetype>(refused.size()), NAMED_LINES);
    for (qsizetype i = 0; i < named; ++i) {
        const text::RefusedLine& line = refused[static_cast<std::size_t>(i)];
        lines.append(
            QStringLiteral("%1 行目: %2").arg(line.line + 1).arg(refusal_text(line.reason, form)));
    }
    if (static_cast<qsizetype>(refused.size()) > named) {
        lines.append(
            QStringLiteral("ほか %1 行").arg(static_cast<qsizetype>(refused.size()) - named));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TimingCommands::shift_input_times() {
    const text::TagForm form = session_.parameters().tag_form();
    const QString input = input_.text();
    const QTextCursor cursor = input_.editor()->textCursor();
    const bool lrc = form == text::TagForm::lrc;
    const ShiftQuestion question{form, cursor.hasSelection(),
                                 lrc && text::find_offset_header(utf16_view(input))};
    const std::optional<ShiftAnswer> answer = dialogs_.ask_shift(window_, question);
    if (!answer) {
        return;
    }
    std::optional<text::TagRewrite<char16_t>> rewrite;
    if (answer->apply_offset) {
        rewrite = text::apply_offset_header(utf16_view(input));
    } else {
        std::optional<text::UnitSpan> touched;
        if (cursor.hasSelection()) {
            touched = text::UnitSpan{static_cast<std::size_t>(cursor.selectionStart()),
                                     static_cast<std::size_t>(cursor.selectionEnd())};
        }
        rewrite = text::shift_times(utf16_view(input), answer->shift, form, touched);
    }
    if (!rewrite) {
        dialogs_.show_error(window_, QStringLiteral("入力に [offset:] の行がありません。"));
        return;
    }
    if (!rewrite->done()) {
        dialogs_.show_error(
            window_, refusal_message(QStringLiteral("時刻をずらせません。入力はそのままです。"),
                                     rewrite->refused, form));
        return;
    }
    input_.rewrite_text(to_qstring(rewrite->text));
}

void TimingCommands::convert_output_to_lrc() {
    if (session_.output_form() != text::TagForm::standard) {
        return;
    }
    const text::TagRewrite<char16_t> rewrite = text::convert_to_lrc(utf16_view(output_.text()));
    output_.rewrite_text(to_qstring(rewrite.text));
    session_.read_output_as(text::TagForm::lrc);
    if (rewrite.dropped_prefixes > 0) {
        dialogs_.show_information(
            window_, QStringLiteral("LRC にない「N|」を %1 個のタグから取り除きました。")
                         .arg(rewrite.dropped_prefixes));
    }
}

void TimingCommands::convert_output_to_standard() {
    if (session_.output_form() != text::TagForm::lrc) {
        return;
    }
    const text::TagRewrite<char16_t> rewrite =
        text::convert_to_standard(utf16_view(output_.text()));
    if (!rewrite.done()) {
        dialogs_.show_error(
            window_, refusal_message(
                         QStringLiteral("出力を標準の形式に変換できません。出力はそのままです。"),
                         rewrite.refused, text::TagForm::standard));
        return;
    }
    output_.rewrite_text(to_qstring(rewrite.text));
    session_.read_output_as(text::TagForm::standard);
    QStringList said;
    if (rewrite.lost_digits > 0) {
        said.append(QStringLiteral("%1 個のタグでミリ秒の 3 桁目を切り捨てました。")
                        .arg(rewrite.lost_digits));
    }
    if (rewrite.dropped_offset && *rewrite.dropped_offset != 0) {
        // The header went with the others; the times were not moved by it.
        said.append(QStringLiteral("[offset:%1] の行を取り除きました。時刻には反映していません。")
                        .arg(*rewrite.dropped_offset > 0
                                 ? QStringLiteral("+%1").arg(*rewrite.dropped_offset)
                                 : QString::number(*rewrite.dropped_offset)));
    }
    if (!said.isEmpty()) {
        dialogs_.show_information(window_, said.join(QLatin1Char('\n')));
    }
}

}  // namespace quilmere::ui
