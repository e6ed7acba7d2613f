#include "ui/window/timeline_commands.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "media/playback_clock.h"
#include "text/lyrics/tags/written_time.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pages/page_marks.h"
#include "ui/session/session.h"
#include "ui/text_bridge.h"
#include "ui/timeline/timeline_view.h"
#include "ui/view_settings.h"
#include "ui/window/commands.h"

namespace quilmere::ui {

namespace {

// The position as the output's form writes a time, "mm:ss:SS" or "mm:ss.xx": to the hundredth,
// as a clock runs, and within what the standard form writes.
QString time_text(text::Milliseconds time, text::TagForm form) {
    const text::Milliseconds shown =
        form == text::TagForm::standard ? std::min<text::Milliseconds>(time, 5'999'990) : time;
    return to_qstring(text::written_time(shown / 10 * 10, form));
}

}  // namespace

TimelineCommands::TimelineCommands(Session& session, EditorPane& output,
                                   media::PlaybackClock& clock, QDockWidget& dock,
                                   const Commands& commands)
    : session_(session), output_(output), clock_(clock), dock_(dock), commands_(commands) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 2, 4, 4);
    auto* transport = new QHBoxLayout;
    transport->setSpacing(2);
    // The 再生 menu's commands as buttons, in its order; clicked, they leave the focus where it
    // was.
    for (QAction* command : {commands.play_pause, commands.stop, commands.play_from_cursor,
                             commands.back, commands.forward, commands.play_at_full_speed,
                             commands.play_at_three_quarters, commands.play_at_half_speed}) {
        auto* button = new QToolButton;
        button->setDefaultAction(command);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::TabFocus);
        transport->addWidget(button);
    }
    transport->addSpacing(12);
    position_ = new QLabel;
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(160);
    progress_->setFormat(QStringLiteral("波形 %p%"));
    progress_->hide();
    transport->addWidget(position_);
    transport->addStretch(1);
    transport->addWidget(progress_);
    column->addLayout(transport);
    view_ = new TimelineView(clock);
    view_->setMinimumHeight(120);
    column->addWidget(view_, 1);
    dock.setWidget(content);

    // 自動整形's output is announced as any change is. A parameter (a keystroke in the threshold
    // entry) moves the page turns' reasons only, not the lines.
    connect(&session, &Session::output_changed, this, &TimelineCommands::follow_output);
    connect(&session, &Session::output_form_changed, this, &TimelineCommands::follow_output);
    connect(&session, &Session::parameters_changed, this, &TimelineCommands::follow_blank_lines);
    connect(&session.page_marks(), &PageMarks::changed, this,
            [this] { view_->set_findings(session_.page_marks().findings()); });
    connect(view_, &TimelineView::line_activated, this, [this](std::size_t offset) {
        QTextCursor cursor(output_.editor()->document());
        cursor.setPosition(static_cast<int>(offset));
        output_.editor()->setTextCursor(cursor);
        output_.editor()->centerCursor();
        output_.editor()->setFocus();
    });
    connect(&decoder_, &media::WaveformDecoder::progress, this,
            [this](double fraction) { progress_->setValue(static_cast<int>(fraction * 100)); });
    connect(&decoder_, &media::WaveformDecoder::finished, this, [this] {
        progress_->hide();
        view_->set_song(&decoder_.waveform(), clock_.duration());
    });
    connect(&decoder_, &media::WaveformDecoder::failed, this, [this] {
        progress_->hide();
        view_->set_song(nullptr, clock_.duration());
    });
    // The position as the clock goes: often enough for the eye, while it plays.
    auto* ticks = new QTimer(this);
    ticks->setInterval(100);
    connect(ticks, &QTimer::timeout, this, &TimelineCommands::show_position);
    connect(&clock, &media::PlaybackClock::state_changed, this, [this, ticks] {
        clock_.playing() ? ticks->start() : ticks->stop();
        show_position();
    });
    connect(&clock, &media::PlaybackClock::jumped, this, &TimelineCommands::show_position);
    connect(&clock, &media::PlaybackClock::duration_changed, this, [this] {
        view_->set_song(
            decoder_.busy() || decoder_.path().isEmpty() ? nullptr : &decoder_.waveform(),
            clock_.duration());
        show_position();
    });
    connect(&dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            follow_output();
        }
    });

    const bool shown = view_settings()->value(QLatin1String(TIMELINE_KEY), false).toBool();
    commands.show_timeline->setChecked(shown);
    dock.setVisible(shown);
    show_position();
}

void TimelineCommands::show_timeline() {
    const bool shown = commands_.show_timeline->isChecked();
    dock_.setVisible(shown);
    view_settings()->setValue(QLatin1String(TIMELINE_KEY), shown);
}

void TimelineCommands::follow_song(const QString& path) {
    if (path.isEmpty()) {
        decoder_.cancel();
        progress_->hide();
        view_->set_song(nullptr, 0);
        return;
    }
    progress_->setValue(0);
    progress_->show();
    decoder_.decode(path);
    if (!commands_.show_timeline->isChecked()) {
        commands_.show_timeline->trigger();
    }
}

void TimelineCommands::follow_output() {
    // The timeline reads the whole output: once for each announced change, while shown.
    if (!dock_.isVisible()) {
        return;
    }
    view_->set_text(session_.output_text(), session_.output_form());
    follow_blank_lines();
    view_->set_findings(session_.page_marks().findings());
    show_position();
}

void TimelineCommands::follow_blank_lines() {
    if (!dock_.isVisible()) {
        return;
    }
    const FormatParameters& parameters = session_.parameters();
    view_->set_blank_lines(session_.output_blank_lines(),
                           text::threshold_milliseconds(parameters.threshold().value_or(0)),
                           parameters.balance_pages());
}

void TimelineCommands::show_position() {
    const text::TagForm form = session_.output_form();
    const text::Milliseconds length = clock_.duration();
    position_->setText(length > 0 ? QStringLiteral("%1 / %2").arg(
                                        time_text(clock_.position(), form), time_text(length, form))
                                  : time_text(clock_.position(), form));
}

}  // namespace quilmere::ui
