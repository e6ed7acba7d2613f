#include "ui/pauses/pause_tips.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "text/lyrics/pauses/pauses.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"
#include "ui/pauses/pause_column.h"
#include "ui/session/session.h"

namespace quilmere::ui {

namespace {

// The item of `items` (sorted by start) that starts at `offset`, or null.
template <class Item>
const Item* starting_at(const std::vector<Item>& items, std::size_t offset) {
    // With starts 0, 12 and 30, offset 12 finds the second item, while 15 lands on 30 and gives
    // null. The result points into `items`, so the vector has to outlive it.
    const auto it =
        std::lower_bound(items.begin(), items.end(), offset,
                         [](const Item& item, std::size_t at) { return item.start < at; });
    return it != items.end() && it->start == offset ? &*it : nullptr;
}

// With @ lines apart, the blank line of a headers' block after the lyrics stands before the @
// lines at the end, not after headers: it follows a lyric line.
bool follows_lyrics(const std::vector<text::FormLinePause>& lines, std::size_t offset) {
    return std::any_of(lines.begin(), lines.end(), [offset](const text::FormLinePause& line) {
        return line.start < offset &&
               (line.kind == text::LineKind::lyric || line.kind == text::LineKind::repeat);
    });
}

QString blank_line_tip(const text::FormBlankLineReason& blank, text::Centiseconds threshold,
                       text::LineCount line_count, bool balance_pages, bool before_end_block) {
    switch (blank.reason) {
        case text::BreakReason::pause:
            return QStringLiteral("間 %1 秒（閾値 %2 秒以上）")
                .arg(pause_figure(blank.pause.value_or(0), blank.interval),
                     seconds_figure(text::threshold_milliseconds(threshold)));
        case text::BreakReason::count:
            return balance_pages && line_count > 1
                       ? QStringLiteral("均等なページ（%1 行まで）").arg(line_count)
                       : QStringLiteral("%1 行ごと").arg(line_count);
        case text::BreakReason::headers:
            return before_end_block ? QStringLiteral("@ 行の前") : QStringLiteral("ヘッダー行の後");
        case text::BreakReason::none:
            break;
    }
    return QStringLiteral("手動");
}

// The pause after a non-blank line, or why there is none where the rules say so.
QString line_tip(const text::FormLinePause& line) {
    if (line.kind == text::LineKind::repeat) {
        return QStringLiteral("繰り返し行: 間は測りません");
    }
    if (!line.pause) {
        return {};
    }
    if (line.interval) {
        return QStringLiteral("次の行の開始まで %1 秒（この行の終わりの時刻がありません）")
            .arg(seconds_figure(*line.pause));
    }
    return QStringLiteral("次の行まで %1 秒").arg(seconds_figure(*line.pause));
}

// The line of `pane` shown at `at`, as an offset into its text; none over no text line.
std::optional<VisibleLine> line_at(const EditorPane& pane, QPointF at) {
    const std::vector<VisibleLine> lines = visible_lines(*pane.editor());
    const auto shown = std::find_if(lines.begin(), lines.end(), [&at](const VisibleLine& line) {
        return at.y() >= line.top && at.y() < line.top + line.height;
    });
    if (shown == lines.end() || shown->number == 0) {
        return std::nullopt;
    }
    return *shown;
}

}  // namespace

PauseTips::PauseTips(Session& session, EditorPane& input, EditorPane& output, QObject* parent)
    : QObject(parent), session_(session), input_(input), output_(output) {
    input.editor()->viewport()->installEventFilter(this);
    output.editor()->viewport()->installEventFilter(this);
}

bool PauseTips::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the viewports report events while the panes are being destroyed too.
    if (event->type() != QEvent::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    const bool output = watched == output_.editor()->viewport();
    if (!output && watched != input_.editor()->viewport()) {
        return QObject::eventFilter(watched, event);
    }
    EditorPane& pane = output ? output_ : input_;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tip_at(pane, help->pos(), output);
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(help->globalPos(), tip, pane.editor()->viewport());
    }
    return true;
}

QString PauseTips::tip_at(const EditorPane& pane, QPointF at, bool output) {
    const std::optional<VisibleLine> shown = line_at(pane, at);
    if (!shown) {
        return {};
    }
    // The document's positions are offsets into the text, blocks joined by LF.
    const auto offset = static_cast<std::size_t>(shown->block.position() + shown->text_start);
    const FormatParameters& parameters = session_.parameters();
    if (shown->blank) {
        const auto threshold = parameters.threshold();
        const auto line_count = parameters.line_count();
        if (!output || !threshold || !line_count) {
            return {};
        }
        const text::FormBlankLineReason* blank = starting_at(session_.output_blank_lines(), offset);
        if (blank == nullptr) {
            return {};
        }
        const bool before_end_block = blank->reason == text::BreakReason::headers &&
                                      parameters.at_lines_apart() &&
                                      follows_lyrics(session_.output_pauses()->lines, offset);
        return blank_line_tip(*blank, *threshold, *line_count, parameters.balance_pages(),
                              before_end_block);
    }
    const auto reading = output ? session_.output_pauses() : session_.input_pauses();
    const text::FormLinePause* line = starting_at(reading->lines, offset);
    return line != nullptr ? line_tip(*line) : QString();
}

}  // namespace quilmere::ui
