// The waveform of a 5-minute 44.1 kHz stereo song, decoded as the window does it (WaveformDecoder,
// on its own thread, from decode() to finished()), in every format the program opens: a WAV file
// generated with the ffmpeg command, then made into MP3, AAC (.m4a), FLAC, Ogg Vorbis and Opus.
// The song is two tones under noise, their loudness changing, so that the lossy encoders have
// something to code. Prints medians in seconds and the target.

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "media/waveform_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SECONDS = 300;
constexpr double TARGET = 1.5;

bool make_song(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            QStringLiteral("aevalsrc=(0.3+0.2*sin(2*PI*0.25*t))*sin(2*PI*330*t)+"
                                           "0.05*(random(0)-0.5)|(0.3+0.2*sin(2*PI*0.2*t))*"
                                           "sin(2*PI*440*t)+0.05*(random(1)-0.5):s=44100:d=%1")
                                .arg(SECONDS),
                            path});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

// Seconds from decode() to finished(), the median of `runs`.
double median_decode(const QString& path, int runs) {
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        quilmere::media::WaveformDecoder decoder;
        QSignalSpy finished(&decoder, &quilmere::media::WaveformDecoder::finished);
        const auto start = Clock::now();
        decoder.decode(path);
        if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000)) {
            std::fprintf(stderr, "the decode of %s did not finish\n", qPrintable(path));
            return -1;
        }
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (decoder.waveform().duration() < SECONDS * 1000 - 100) {
            std::fprintf(stderr, "%s decoded short\n", qPrintable(path));
        }
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString wav = folder.filePath("song.wav");
    if (!make_song(wav)) {
        std::fprintf(stderr, "could not make %s with ffmpeg\n", qPrintable(wav));
        return 1;
    }
    std::printf(
        "waveform of a %d-second 44.1 kHz stereo song, median of 5 decodes (target %.1f s):\n",
        SECONDS, TARGET);
    for (const char* extension : {"wav", "mp3", "m4a", "flac", "ogg", "opus"}) {
        QString path = wav;
        if (QString(extension) != "wav") {
            path = folder.filePath(QStringLiteral("song.") + extension);
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-i", wav, path});
            if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) {
                std::fprintf(stderr, "could not make %s\n", qPrintable(path));
                return 1;
            }
        }
        const double seconds = median_decode(path, 5);
        std::printf("  %-5s %.3f s: %s\n", extension, seconds,
                    seconds >= 0 && seconds <= TARGET ? "met" : "NOT MET");
    }
    return 0;
}
