// The waveform decoder on a generated song in every format the program opens: two tone bursts
// in silence, each made into a file by the ffmpeg command, must stand where they were made.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

#include "media/waveform_decoder.h"

namespace {

using quilmere::media::Waveform;
using quilmere::media::WaveformDecoder;
using quilmere::text::Milliseconds;

struct Burst {
    Milliseconds start;
    Milliseconds end;
};
// A 1 kHz tone at 0.8 of full scale; silence elsewhere, 2 s in all.
constexpr Burst BURSTS[] = {{400, 550}, {1230, 1300}};
constexpr double AMPLITUDE = 0.8;
constexpr Milliseconds LENGTH = 2000;
constexpr Milliseconds TOLERANCE = 10;

QString burst_expression() {
    QString on;
    for (const Burst& burst : BURSTS) {
        on += QStringLiteral("%1between(t\\,%2\\,%3)")
                  .arg(on.isEmpty() ? "" : "+")
                  .arg(burst.start / 1000.0)
                  .arg(burst.end / 1000.0);
    }
    const QString channel = QStringLiteral("%1*(%2)*sin(2*PI*1000*t)").arg(AMPLITUDE).arg(on);
    return channel + "|" + channel;  // stereo, both channels alike
}

// Makes `name` in `folder` from the generated bursts, in the format its extension names.
QString make_song(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral(FFMPEG_PROGRAM),
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("aevalsrc=%1:s=44100:d=%2").arg(burst_expression()).arg(LENGTH / 1000.0),
         "-ac", "2", path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

// The waveform of `path`, or nothing when the decode failed.
std::optional<Waveform> decode(const QString& path, QString* reason = nullptr) {
    WaveformDecoder decoder;
    QSignalSpy finished(&decoder, &WaveformDecoder::finished);
    QSignalSpy failed(&decoder, &WaveformDecoder::failed);
    decoder.decode(path);
    if (!QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 30000)) {
        ADD_FAILURE() << "the decode of " << path.toStdString() << " did not end";
    }
    if (!failed.isEmpty() && reason != nullptr) {
        *reason = failed.first().first().toString();
    }
    if (finished.isEmpty()) {
        return std::nullopt;
    }
    return decoder.waveform();
}

// The first millisecond from `from` on whose peak reaches `level` (or, `loud` false, stays
// under it), or -1.
Milliseconds first_where(const Waveform& waveform, Milliseconds from, bool loud, float level) {
    const auto& peaks = waveform.peaks();
    for (auto i = static_cast<std::size_t>(from); i < peaks.size(); ++i) {
        const float height = std::max(-peaks[i].low, peaks[i].high);
        if ((height >= level) == loud) {
            return static_cast<Milliseconds>(i);
        }
    }
    return -1;
}

struct Format {
    const char* extension;
    // Where the sound starts later than it was made: raw AAC (ADTS) cannot say that its encoder
    // put 1024 frames of silence first, so every player plays them too, and so does the
    // timeline. The other containers say so, and FFmpeg leaves those frames out.
    Milliseconds delay = 0;
};

class WaveformFormats : public testing::TestWithParam<Format> {};

TEST_P(WaveformFormats, PeaksStandWhereTheBurstsWereMade) {
    QTemporaryDir folder;
    const Format format = GetParam();
    const auto waveform = decode(make_song(folder, QStringLiteral("song.") + format.extension));
    ASSERT_TRUE(waveform.has_value());
    EXPECT_NEAR(waveform->duration(), LENGTH + format.delay, 50);
    Milliseconds from = 0;
    for (Burst burst : BURSTS) {
        burst.start += format.delay;
        burst.end += format.delay;
        // Half the tone's height tells sound from silence and from a lossy codec's pre-echo.
        const Milliseconds start = first_where(*waveform, from, true, AMPLITUDE / 2);
        const Milliseconds end = first_where(*waveform, start, false, AMPLITUDE / 2);
        EXPECT_NEAR(start, burst.start, TOLERANCE) << "burst from " << burst.start;
        EXPECT_NEAR(end, burst.end, TOLERANCE) << "burst to " << burst.end;
        // The mono mix of two equal channels keeps the tone's height.
        float highest = 0;
        for (Milliseconds i = start; i < end; ++i) {
            highest = std::max(highest, waveform->peaks()[static_cast<std::size_t>(i)].high);
        }
        EXPECT_NEAR(highest, AMPLITUDE, 0.1);
        from = end;
    }
    // Between and after the bursts, away from their edges, the song is quiet.
    const auto quiet =
        waveform->columns(BURSTS[0].end + format.delay + 30, BURSTS[1].start + format.delay - 30, 1)
            .front();
    EXPECT_LT(std::max(-quiet.low, quiet.high), 0.05F);
}

INSTANTIATE_TEST_SUITE_P(EveryFormatOpened, WaveformFormats,
                         testing::Values(Format{"wav"}, Format{"mp3"}, Format{"m4a"},
                                         Format{"aac", 1024 * 1000 / 44100}, Format{"ogg"},
                                         Format{"opus"}, Format{"flac"}),
                         [](const auto& info) { return std::string(info.param.extension); });

TEST(WaveformDecoderFailures, SayWhyInTheUsersWords) {
    QTemporaryDir folder;
    QFile text(folder.filePath("lyrics.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("[00:12:34]歌詞の一行目\n[00:15:00]二行目\n");
    text.close();
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {folder.filePath("missing.mp3"), QStringLiteral("ファイルが見つかりません。")},
        {folder.path(), QStringLiteral("フォルダーは開けません。")},
        {text.fileName(), QStringLiteral("音声")},
    };
    for (const auto& c : cases) {
        QString reason;
        EXPECT_FALSE(decode(c.path, &reason).has_value()) << c.path.toStdString();
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
    }
}

}  // namespace
