// Shows the timeline of a generated song with a waveform and saves two pictures of it: the whole
// song, and zoomed to one page with the playhead on it (scripts/timeline_screenshot.sh runs it
// under Xvfb, so that the fonts are the desktop's).
//   timeline_screenshot WHOLE.png ZOOMED.png

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <vector>

#include "media/peak_builder.h"
#include "media/playback_clock.h"
#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/pauses/pauses.h"
#include "ui/text_bridge.h"
#include "ui/timeline/timeline_view.h"

using namespace quilmere;

namespace {

constexpr int SAMPLE_RATE = 8000;

const char* const PHRASES[] = {
    "夜空に光る星を数えて", "君を待つ遠い街の灯り", "静かに揺れる風の音", "明日もまたここで会おう",
    "忘れないで この歌を",  "春の日差しに包まれて", "涙の跡も消えてゆく", "二人で歩いた帰り道",
    "夢の続きを探してる",   "響け 空の向こうまで",
};

QString tag(text::Milliseconds ms) {
    return QStringLiteral("[%1:%2:%3]")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 10 % 100, 2, 10, QLatin1Char('0'));
}

struct Sung {
    text::Milliseconds from;
    text::Milliseconds until;
};

// Four verses of pages of two lines, with short breaths between the lines and longer rests
// between verses, as the formatter leaves them; one blank line put in by hand splits a page,
// and a short page of one line ends the song.
QString make_song(std::vector<Sung>& sung) {
    QString song;
    text::Milliseconds now = 4000;
    int phrase = 0;
    for (int verse = 0; verse < 4; ++verse) {
        for (int line = 0; line < 6; ++line) {
            const QString words = QString::fromUtf8(PHRASES[phrase++ % 10]);
            const text::Milliseconds length = 2200 + 180 * ((phrase * 7) % 5);
            song += tag(now);
            // A tag at every second character, as a timed lyric has.
            const qsizetype chars = words.size();
            for (qsizetype c = 0; c < chars; c += 2) {
                song += words.mid(c, 2) + tag(now + length * (c + 2) / chars);
            }
            song += QLatin1Char('\n');
            sung.push_back({now, now + length});
            now += length + 500 + 300 * (line % 2);
            if (line % 2 == 1 || (verse == 1 && line == 2)) {
                song += QLatin1Char('\n');  // after each pair, and once by hand inside one
            }
        }
        now += 6000 + 2000 * verse;
    }
    song += tag(now) + QStringLiteral("ラ") + tag(now + 700) + QLatin1Char('\n');
    sung.push_back({now, now + 700});
    return song;
}

media::Waveform make_waveform(const std::vector<Sung>& sung, text::Milliseconds duration) {
    std::vector<float> samples(static_cast<std::size_t>(duration * SAMPLE_RATE / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // A quiet accompaniment with a beat...
        samples[i] = static_cast<float>(0.08 * std::sin(t * 2 * M_PI * 110) *
                                        (0.6 + 0.4 * std::cos(t * 2 * M_PI * 2)));
    }
    for (const Sung& line : sung) {
        // ...and a voice over each line, syllable by syllable.
        const auto first = static_cast<std::size_t>(line.from * SAMPLE_RATE / 1000);
        const auto end = static_cast<std::size_t>(line.until * SAMPLE_RATE / 1000);
        for (std::size_t i = first; i < end && i < samples.size(); ++i) {
            const double t = static_cast<double>(i - first) / SAMPLE_RATE;
            const double syllable = std::pow(std::sin(t * M_PI * 4.5), 2);
            samples[i] += static_cast<float>(0.7 * syllable * std::sin(t * 2 * M_PI * 330));
        }
    }
    media::PeakBuilder builder(SAMPLE_RATE);
    const float* planes[] = {samples.data()};
    builder.add(planes, 1, samples.size());
    return builder.finish();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: timeline_screenshot WHOLE.png ZOOMED.png\n");
        return 2;
    }
    std::vector<Sung> sung;
    const QString song = make_song(sung);
    const text::Milliseconds duration = sung.back().until + 5000;
    const media::Waveform waveform = make_waveform(sung, duration);
    const text::Milliseconds threshold = 2100;
    const std::u16string_view units = ui::utf16_view(song);

    media::ManualClock clock;
    clock.set_duration(duration);
    ui::TimelineView view(clock);
    view.resize(1600, 160);
    view.set_text(song, text::TagForm::standard);
    view.set_song(&waveform, duration);
    view.set_blank_lines(text::explain_blank_lines(units, {}, threshold, 2), threshold, false);
    // Pages under 3.5 s are marked: the two halves of the page split by hand.
    text::PageCheckTracker check(text::ReadingRules{}, 3500);
    check.reset(std::u16string(units));
    view.set_findings(check.findings());
    clock.seek(sung[7].from + 900);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        return 1;
    }

    bool saved = view.grab().save(QString::fromLocal8Bit(argv[1]));
    const text::TimedPage& page = view.timing().model.pages.at(3);
    view.show_time(static_cast<double>(page.shown_from) - 800,
                   static_cast<double>(page.shown_until) + 800);
    clock.seek(view.timing().model.lines.at(page.first_line).from + 1200);
    QTest::qWait(50);
    saved = view.grab().save(QString::fromLocal8Bit(argv[2])) && saved;
    return saved ? 0 : 1;
}
