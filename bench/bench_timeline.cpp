// The timeline, measured offscreen on the benchmarks' 100,000-line song with a waveform as long
// as the song, painted at 1600 × 150 into a QImage:
//  - a repaint of the whole song, the playhead moving as while playing;
//  - a repaint of the whole song scrolled a little each time, so that the waveform's columns
//    are read again for each;
//  - a repaint zoomed to 10 s across, at a new place each time;
//  - reading a new text in (its timing, blank lines and findings placed): what each edit costs.
// Prints medians in milliseconds and the target the repaint is held to.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "forward_song.h"
#include "media/playback_clock.h"
#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/pauses/pauses.h"
#include "ui/text_bridge.h"
#include "ui/timeline/timeline_view.h"

namespace {

using namespace quilmere;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1600;
constexpr int HEIGHT = 150;
constexpr double TARGET_MS = 8;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of `runs` calls of `step(i)`, in milliseconds.
double median_ms(int runs, const std::function<void(int)>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step(i);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

// A voice that swells and fades every few seconds over a steady hum.
media::Waveform song_waveform(text::Milliseconds duration) {
    std::vector<media::Peak> peaks(static_cast<std::size_t>(duration));
    for (std::size_t ms = 0; ms < peaks.size(); ++ms) {
        const double t = static_cast<double>(ms) / 1000;
        const auto level = static_cast<float>(0.1 + 0.8 * std::abs(std::sin(t * 0.9)) *
                                                        std::abs(std::sin(t * 7.3)));
        peaks[ms] = {-level, level};
    }
    return media::Waveform(std::move(peaks));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string utf8 = bench::forward_song(text::TagForm::standard);
    const QString song = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const std::u16string_view units = ui::utf16_view(song);
    const text::Milliseconds threshold = 2100;
    const auto blanks = text::explain_blank_lines(units, text::ReadingRules{}, threshold, 2);
    text::PageCheckTracker check(text::ReadingRules{}, 1500);
    check.reset(std::u16string(units));
    const std::vector<text::LineFinding> findings = check.findings();

    media::ManualClock clock;
    ui::TimelineView view(clock);
    view.resize(WIDTH, HEIGHT);
    view.set_text(song, text::TagForm::standard);
    const text::Milliseconds end = view.timing().model.pages.back().shown_until;
    const media::Waveform waveform = song_waveform(end);
    view.set_song(&waveform, waveform.duration());
    view.set_blank_lines(blanks, threshold, false);
    view.set_findings(findings);

    QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&view, &image] {
        QPainter painter(&image);
        view.paint(painter);
    };
    std::printf("song: %zu timed lines, %zu pages, %zu blank lines, %zu findings, %.1f min\n",
                view.timing().model.lines.size(), view.timing().model.pages.size(), blanks.size(),
                findings.size(), static_cast<double>(end) / 60000);

    const double whole = median_ms(200, [&](int i) {
        clock.seek(static_cast<text::Milliseconds>(i) * end / 200);
        paint();
    });
    const double scrolled = median_ms(200, [&](int i) {
        const double from = 0.05 * end * i / 200;
        view.show_time(from, from + 0.95 * static_cast<double>(end));
        paint();
    });
    const double zoomed = median_ms(200, [&](int i) {
        const double from = static_cast<double>(end) * i / 200;
        view.show_time(from, from + 10000);
        clock.seek(static_cast<text::Milliseconds>(from) + 5000);
        paint();
    });
    const double edit = median_ms(20, [&](int) {
        view.set_text(song, text::TagForm::standard);
        view.set_blank_lines(blanks, threshold, false);
        view.set_findings(findings);
    });

    std::printf("repaint, the whole song:                 %.2f ms (target at most %.0f): %s\n",
                whole, TARGET_MS, whole <= TARGET_MS ? "met" : "NOT MET");
    std::printf("repaint, the whole song scrolled:        %.2f ms (target at most %.0f): %s\n",
                scrolled, TARGET_MS, scrolled <= TARGET_MS ? "met" : "NOT MET");
    std::printf("repaint, 10 s across at a new place:     %.2f ms (target at most %.0f): %s\n",
                zoomed, TARGET_MS, zoomed <= TARGET_MS ? "met" : "NOT MET");
    std::printf("a new text read in (timing, blank lines, findings): %.2f ms\n", edit);
    return 0;
}
