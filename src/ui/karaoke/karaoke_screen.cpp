#include "ui/karaoke/karaoke_screen.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "media/playback_clock.h"
#include "text/lyrics/screen/screen_model.h"
#include "ui/karaoke/karaoke_preferences.h"
#include "ui/karaoke/karaoke_view.h"

namespace quilmere::ui {

namespace {

constexpr text::Milliseconds SEEK_STEP = 2000;

// Milliseconds between frames: half the screen's refresh interval (8 ms at 60 Hz), so that a
// timer late by up to that much still leaves no refresh without a new frame. A frame costs a
// fraction of a millisecond (bench_karaoke), and a frame asked for twice before it is painted
// is painted once.
int frame_interval(const QScreen* screen) {
    const qreal rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    return std::clamp(static_cast<int>(std::floor(500 / rate)), 2, 8);
}

}  // namespace

KaraokeScreen::KaraokeScreen(media::PlaybackClock& clock, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      view_(new KaraokeView(clock, this)),
      preferences_(new KaraokePreferences(load_karaoke_look(), this)) {
    setWindowTitle(QStringLiteral("カラオケ画面"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view_, 1);
    column->addWidget(preferences_);
    view_->set_look(preferences_->look());
    setFocusProxy(view_);

    connect(preferences_, &KaraokePreferences::look_changed, this, [this](const KaraokeLook& look) {
        view_->set_look(look);
        save_karaoke_look(look);
    });
    frame_timer_.setTimerType(Qt::PreciseTimer);
    connect(&frame_timer_, &QTimer::timeout, view_, qOverload<>(&QWidget::update));
    connect(&clock_, &media::PlaybackClock::state_changed, this, &KaraokeScreen::follow_clock);
    connect(&clock_, &media::PlaybackClock::jumped, view_, qOverload<>(&QWidget::update));
    follow_clock();
}

void KaraokeScreen::set_text(const QString& text, text::TagForm form) {
    view_->set_text(text, form);
}

void KaraokeScreen::set_min_page(text::Milliseconds min_page) {
    view_->set_min_page(min_page);
}

void KaraokeScreen::follow_clock() {
    if (clock_.playing()) {
        frame_timer_.start(frame_interval(screen()));
    } else {
        frame_timer_.stop();
    }
    view_->update();
}

void KaraokeScreen::seek_by(text::Milliseconds amount) {
    clock_.seek(std::max<text::Milliseconds>(0, clock_.position() + amount));
}

void KaraokeScreen::keyPressEvent(QKeyEvent* event) {
    const text::TimingModel& model = view_->screen().model();
    const text::Milliseconds now = clock_.position();
    switch (event->key()) {
        case Qt::Key_Space:
            clock_.playing() ? clock_.pause() : clock_.play();
            break;
        case Qt::Key_Left:
            seek_by(-SEEK_STEP);
            break;
        case Qt::Key_Right:
            seek_by(SEEK_STEP);
            break;
        case Qt::Key_PageUp:
            if (const auto time = text::previous_page_time(model, now)) {
                clock_.seek(*time);
            }
            break;
        case Qt::Key_PageDown:
            if (const auto time = text::next_page_time(model, now)) {
                clock_.seek(*time);
            }
            break;
        case Qt::Key_F11:
            isFullScreen() ? showNormal() : showFullScreen();
            break;
        case Qt::Key_Escape:
            if (isFullScreen()) {
                showNormal();
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void KaraokeScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        preferences_->setVisible(!isFullScreen());
    }
    QWidget::changeEvent(event);
}

}  // namespace quilmere::ui
