// How well the playhead keeps up with the sound: a generated WAV song played through the real
// player (no sound device needed: GStreamer plays into nothing at the song's own pace), in real
// time, for a minute unless told otherwise. At each of Qt's position reports it takes how far
// the carried position was from the report just before it (SongPlayer::resynchronised), and at
// 60 Hz whether the position ever stepped back. Prints the median, the 95th percentile and the
// largest distance in milliseconds and the target for the median.
//   bench_playhead [SECONDS]

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "generated_wav.h"
#include "media/monotonic_time_source.h"
#include "media/song_player.h"

namespace {

using quilmere::media::SongPlayer;
using quilmere::text::Milliseconds;
constexpr Milliseconds TARGET = 20;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir folder;
    const QString path = folder.filePath("song.wav");
    if (!quilmere::testing::write_tone_wav(path.toStdString(), seconds + 2)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    quilmere::media::MonotonicTimeSource time;
    SongPlayer player(time);
    std::vector<Milliseconds> distances;
    QObject::connect(&player, &SongPlayer::resynchronised, [&](Milliseconds, Milliseconds drift) {
        distances.push_back(std::abs(drift));
    });
    int frames = 0;
    int steps_back = 0;
    Milliseconds last = 0;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frame, &QTimer::timeout, [&] {
        const Milliseconds now = player.position();
        steps_back += now < last ? 1 : 0;
        last = now;
        ++frames;
    });
    QObject::connect(&player, &SongPlayer::failed, [&](const QString& reason) {
        std::fprintf(stderr, "could not open the song: %s\n", qPrintable(reason));
        application.exit(1);
    });
    QObject::connect(&player, &SongPlayer::opened, [&] {
        player.play();
        frame.start(16);
        QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);
    });
    player.open(path);
    if (application.exec() != 0 || distances.empty()) {
        return 1;
    }
    std::sort(distances.begin(), distances.end());
    const Milliseconds median = distances[distances.size() / 2];
    std::printf("playhead against %zu position reports over %d s played in real time:\n",
                distances.size(), seconds);
    std::printf("  distance before each report: median %lld ms (target at most %lld ms): %s\n",
                static_cast<long long>(median), static_cast<long long>(TARGET),
                median <= TARGET ? "met" : "NOT MET");
    std::printf("  95th percentile %lld ms, largest %lld ms\n",
                static_cast<long long>(distances[distances.size() * 95 / 100]),
                static_cast<long long>(distances.back()));
    std::printf("  steps back in %d frames at 60 Hz: %d\n", frames, steps_back);
    return 0;
}
