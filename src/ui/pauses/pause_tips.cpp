#include "ui/pauses/pause_tips.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "text/lyrics/pauses/pauses.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/text_bridge.h"
#include "ui/editor/visible_lines.h"
#include "ui/pauses/pause_column.h"
#include "ui/window/format_parameters.h"
#include "ui/window/main_window.h"

namespace quilmere::ui {

namespace {

QString seconds(text::Milliseconds milliseconds) {
    return QString::fromStdString(text::milliseconds_text(milliseconds));
}

// The item of `items` (sorted by start) that starts at `offset`, or null.
template <class Item>
const Item* starting_at(const std::vector<Item>& items, std::size_t offset) {
    const auto it =
        std::lower_bound(items.begin(), items.end(), offset,
                         [](const Item& item, std::size_t at) { return item.start < at; });
    return it != items.end() && it->start == offset ? &*it : nullptr;
}

QString blank_line_tip(const text::FormBlankLineReason& blank, text::Centiseconds threshold,
                       text::LineCount line_count, bool balance_pages) {
    switch (blank.reason) {
        case text::BreakReason::pause:
            return QStringLiteral("間 %1 秒（閾値 %2 秒以上）")
                .arg(pause_figure(blank.pause.value_or(0), blank.interval),
                     seconds(text::threshold_milliseconds(threshold)));
        case text::BreakReason::count:
            return balance_pages && line_count > 1
                       ? QStringLiteral("均等なページ（%1 行まで）").arg(line_count)
                       : QStringLiteral("%1 行ごと").arg(line_count);
        case text::BreakReason::headers:
            return QStringLiteral("ヘッダー行の後");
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
            .arg(seconds(*line.pause));
    }
    return QStringLiteral("次の行まで %1 秒").arg(seconds(*line.pause));
}

}  // namespace

QString pause_tip(const EditorPane& pane, QPointF at, bool explain_blank_lines,
                  std::optional<text::Centiseconds> threshold,
                  std::optional<text::LineCount> line_count, bool balance_pages) {
    const std::vector<VisibleLine> lines = visible_lines(*pane.editor());
    const auto shown = std::find_if(lines.begin(), lines.end(), [&at](const VisibleLine& line) {
        return at.y() >= line.top && at.y() < line.top + line.height;
    });
    if (shown == lines.end() || shown->number == 0) {
        return {};
    }
    // The document's positions are offsets into the text the pane gives, blocks joined by LF.
    const auto offset = static_cast<std::size_t>(shown->block.position() + shown->text_start);
    const QString text = pane.text();
    const text::TagForm form = pane.editor()->tag_form();
    if (shown->blank) {
        if (!explain_blank_lines || !threshold || !line_count) {
            return {};
        }
        const auto blanks = text::explain_blank_lines(utf16_view(text), form,
                                                      text::threshold_milliseconds(*threshold),
                                                      *line_count, balance_pages);
        const text::FormBlankLineReason* blank = starting_at(blanks, offset);
        return blank != nullptr ? blank_line_tip(*blank, *threshold, *line_count, balance_pages)
                                : QString();
    }
    const auto pauses = text::line_pauses(utf16_view(text), form);
    const text::FormLinePause* line = starting_at(pauses, offset);
    return line != nullptr ? line_tip(*line) : QString();
}

PauseTips::PauseTips(MainWindow* window) : QObject(window), window_(window) {
    for (EditorPane* pane : window->areas()) {
        pane->editor()->viewport()->installEventFilter(this);
    }
}

bool PauseTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    for (EditorPane* pane : window_->areas()) {
        if (pane->editor()->viewport() != watched) {
            continue;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        const bool output = pane == &window_->output_pane();
        const FormatParameters& parameters = window_->parameters();
        const QString tip = pause_tip(*pane, help->pos(), output, parameters.threshold(),
                                      parameters.line_count(), parameters.balance_pages());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, pane->editor()->viewport());
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quilmere::ui
