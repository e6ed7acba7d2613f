// The karaoke screen, measured offscreen:
//  - one frame of a page of four lines with readings at 1920×1080, painted into a QImage;
//  - the screen model at a time in a text of 100,000 lines (with readings on every page);
//  - frames painted while a clock runs in real time for a minute, against the 3,600 a 60 Hz display
//    shows in that time: the 1/60 s slots that went without a frame are the dropped frames.
// Prints medians in milliseconds and the targets they are held to.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "karaoke_song.h"
#include "media/playback_clock.h"
#include "text/lyrics/screen/screen_model.h"
#include "ui/karaoke/karaoke_screen.h"
#include "ui/karaoke/karaoke_view.h"

namespace {

using namespace quilmere;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The clock of a song that plays in real time from 0.
class WallClock final : public media::PlaybackClock {
  public:
    WallClock() { elapsed_.start(); }
    text::Milliseconds position() const override { return elapsed_.elapsed(); }
    text::Milliseconds duration() const override { return 0; }
    bool playing() const override { return true; }
    double rate() const override { return 1.0; }
    void play() override {}
    void pause() override {}
    void seek(text::Milliseconds) override {}
    void set_rate(double) override {}

  private:
    QElapsedTimer elapsed_;
};

QString sample_song() {
    return QString::fromUtf8(bench::KARAOKE_SONG.data(),
                             static_cast<qsizetype>(bench::KARAOKE_SONG.size()));
}

double frame_median_ms() {
    media::ManualClock clock;
    ui::KaraokeView view(clock);
    view.resize(1920, 1080);
    view.set_text(sample_song(), text::TagForm::standard);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        // Across the page's wipe, so that every frame differs as in play.
        const text::Milliseconds time = bench::KARAOKE_MID_WIPE + i * 10;
        const auto start = Clock::now();
        QPainter painter(&image);
        view.paint_at(painter, time);
        painter.end();
        times.push_back(ms_since(start));
    }
    return median(times);
}

// A page turn in play: a frame before it (which starts drawing the page to come), time passing,
// then the frame at the turn; and a seek to a page not drawn, which draws it in the frame.
struct TurnTimes {
    double turn = 0;
    double seek = 0;
};

TurnTimes page_turn_median_ms() {
    media::ManualClock clock;
    ui::KaraokeView view(clock);
    view.resize(1920, 1080);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> turns;
    std::vector<double> seeks;
    const auto timed_frame = [&](text::Milliseconds time) {
        const auto start = Clock::now();
        QPainter painter(&image);
        view.paint_at(painter, time);
        painter.end();
        return ms_since(start);
    };
    for (int i = 0; i < 20; ++i) {
        view.set_text(sample_song(), text::TagForm::standard);
        timed_frame(400);  // before the first page, shown from 500
        QThread::msleep(100);
        turns.push_back(timed_frame(500));
        view.set_text(sample_song(), text::TagForm::standard);
        seeks.push_back(timed_frame(bench::KARAOKE_MID_WIPE));
    }
    return {median(turns), median(seeks)};
}

// A song of `lines` lines, a page every four, a word tag on every character, the readings of
// the sample song on its words.
std::string long_song(int lines) {
    static const char* const WORDS[] = {"夜", "空", "に", "光", "る", "星", "を", "数", "え", "て"};
    std::string out;
    long centiseconds = 0;
    char tag[32];
    const auto stamp = [&] {
        std::snprintf(tag, sizeof tag, "[%02ld:%02ld:%02ld]", centiseconds / 6000,
                      centiseconds / 100 % 60, centiseconds % 100);
        out += tag;
    };
    for (int line = 0; line < lines; ++line) {
        if (line > 0 && line % 4 == 0) {
            out += '\n';
        }
        for (int k = 0; k < 6; ++k) {
            stamp();
            out += WORDS[(line + k) % 10];
            // 100,000 lines fit within the standard form's 100 minutes.
            centiseconds += 1;
        }
        stamp();
        out += '\n';
    }
    const std::string_view song = bench::KARAOKE_SONG;
    out += song.substr(song.find("@Ruby"));
    return out;
}

double model_median_ms(std::size_t& rubies, std::size_t& pages, double& prepare_ms) {
    const std::string song = long_song(100'000);
    const auto prepare_start = Clock::now();
    const text::ScreenModel screen =
        text::prepare_screen(std::string_view(song), text::TagForm::standard);
    prepare_ms = ms_since(prepare_start);
    rubies = screen.rubies.size();
    pages = screen.model().pages.size();
    const text::Milliseconds end = screen.model().pages.back().shown_until;
    std::mt19937 random(1);
    text::ScreenFrame frame;
    std::vector<double> times;
    constexpr int BATCH = 1000;
    for (int run = 0; run < 50; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < BATCH; ++i) {
            text::screen_at(screen, static_cast<text::Milliseconds>(random() % end), frame);
        }
        times.push_back(ms_since(start) / BATCH);
    }
    return median(times);
}

// Counts the view's paints and notes when each came.
class PaintCounter : public QObject {
  public:
    std::vector<qint64> at_ms;
    QElapsedTimer since;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            at_ms.push_back(since.elapsed());
        }
        return QObject::eventFilter(watched, event);
    }
};

struct FrameCount {
    std::size_t painted = 0;
    int frame_slots = 0;
    int dropped = 0;
};

FrameCount count_frames(int seconds) {
    WallClock clock;
    ui::KaraokeScreen screen(clock);
    screen.resize(1280, 720);
    screen.set_text(sample_song(), text::TagForm::standard);
    PaintCounter counter;
    screen.view()->installEventFilter(&counter);
    screen.show();
    QEventLoop loop;
    counter.since.start();
    // Ten seconds of play from the first frame, and the slot that frame began.
    QTimer::singleShot(seconds * 1000 + 100, &loop, &QEventLoop::quit);
    loop.exec();
    FrameCount count;
    count.painted = counter.at_ms.size();
    count.frame_slots = seconds * 60;
    // From the first frame on, once the window is on screen.
    const qint64 first = counter.at_ms.empty() ? 0 : counter.at_ms.front();
    std::vector<bool> seen(static_cast<std::size_t>(count.frame_slots), false);
    for (const qint64 ms : counter.at_ms) {
        const auto slot = static_cast<std::size_t>((ms - first) * 60 / 1000);
        if (slot < seen.size()) {
            seen[slot] = true;
        }
    }
    count.dropped = static_cast<int>(std::count(seen.begin(), seen.end(), false));
    return count;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    std::printf(
        "karaoke frame, 4 lines with readings, 1920x1080: median %.3f ms (target <= 4 ms)\n",
        frame_median_ms());
    const TurnTimes turn = page_turn_median_ms();
    std::printf(
        "karaoke page turn in play, drawn beforehand: median %.3f ms (target <= 4 ms); a seek to "
        "a page not drawn yet: median %.1f ms\n",
        turn.turn, turn.seek);
    std::size_t rubies = 0;
    std::size_t pages = 0;
    double prepare_ms = 0;
    const double model = model_median_ms(rubies, pages, prepare_ms);
    std::printf(
        "screen model at a time, 100,000 lines (%zu pages, %zu readings, prepared once in %.0f "
        "ms): median %.4f ms (target <= 0.1 ms)\n",
        pages, rubies, prepare_ms, model);
    constexpr int SECONDS = 60;  // a minute of play
    const FrameCount frames = count_frames(SECONDS);
    std::printf(
        "frames painted in %d s of play at 1280x720: %zu; 1/60 s slots without a frame: %d of %d "
        "(target 0)\n",
        SECONDS, frames.painted, frames.dropped, frames.frame_slots);
    return 0;
}
