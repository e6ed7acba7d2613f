#include "ui/window/sung_line_marker.h"

#include <QAction>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "media/playback_clock.h"
#include "text/lyrics/timing/timing_lookup.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/editor/visible_lines.h"
#include "ui/session/session.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

constexpr int TICK = 50;  // milliseconds: a line lasts seconds, twenty looks a second is plenty

}  // namespace

SungLineMarker::SungLineMarker(Session& session, EditorPane& input, EditorPane& output,
                               media::PlaybackClock& clock, QAction* follow, QObject* parent)
    : QObject(parent),
      session_(session),
      input_(input),
      output_(output),
      clock_(clock),
      follow_(follow) {
    ticks_.setInterval(TICK);
    connect(&ticks_, &QTimer::timeout, this, &SungLineMarker::mark);
    connect(&session, &Session::input_changed, this, [this] { input_reading_.stale = true; });
    const auto output_changed = [this] { output_reading_.stale = true; };
    connect(&session, &Session::output_changed, this, output_changed);
    connect(&session, &Session::output_form_changed, this, output_changed);
    connect(&session, &Session::parameters_changed, this, [this] {
        input_reading_.stale = true;
        output_reading_.stale = true;
    });
    connect(&clock, &media::PlaybackClock::state_changed, this, [this] {
        if (clock_.playing()) {
            ticks_.start();
        } else {
            ticks_.stop();
        }
        mark();
    });
    connect(&clock, &media::PlaybackClock::jumped, this, &SungLineMarker::mark);
}

void SungLineMarker::mark() {
    mark_in(input_, input_reading_, false);
    mark_in(output_, output_reading_, true);
}

void SungLineMarker::mark_in(EditorPane& pane, Reading& reading, bool output) {
    LyricEditor& editor = *pane.editor();
    // Marked while it plays, and where it was paused; nothing at the start.
    if (!clock_.playing() && clock_.position() == 0) {
        editor.set_sung_block(-1);
        return;
    }
    if (reading.stale) {
        const QString text = output ? session_.output_text() : session_.input_text();
        const text::TagForm form =
            output ? session_.output_form() : session_.parameters().tag_form();
        reading.read = text::read_timing(utf16_view(text), form);
        reading.stale = false;
    }
    const std::optional<text::SungAt> sung = text::sung_at(reading.read.model, clock_.position());
    if (!sung) {
        editor.set_sung_block(-1);
        return;
    }
    const std::size_t start = reading.read.model.lines[sung->line].start;
    const int block = editor.document()->findBlock(static_cast<int>(start)).blockNumber();
    editor.set_sung_block(block);
    if (output && follow_->isChecked()) {
        // In view, without moving the user's cursor: the bar counts lines.
        const std::vector<VisibleLine> shown = visible_lines(editor);
        const bool in_view = !shown.empty() && shown.front().block.blockNumber() <= block &&
                             block <= shown.back().block.blockNumber();
        if (!in_view) {
            const int half = static_cast<int>(shown.size()) / 2;
            editor.verticalScrollBar()->setValue(std::max(0, block - half));
        }
    }
}

}  // namespace quilmere::ui
