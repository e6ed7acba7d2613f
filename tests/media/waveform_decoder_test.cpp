// The waveform decoder's thread: it reports progress while the event loop runs on, and a new
// song cancels the decode under way, whose results never arrive.

#include "media/waveform_decoder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "generated_wav.h"

namespace {

using quilmere::media::WaveformDecoder;

TEST(WaveformDecoder, DecodesOffTheCallersThreadAndReportsItsProgress) {
    QTemporaryDir folder;
    const QString song = folder.filePath("song.wav");
    ASSERT_TRUE(quilmere::testing::write_tone_wav(song.toStdString(), 20));
    WaveformDecoder decoder;
    QSignalSpy progress(&decoder, &WaveformDecoder::progress);
    QSignalSpy finished(&decoder, &WaveformDecoder::finished);
    decoder.decode(song);
    EXPECT_TRUE(decoder.busy());
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(decoder.busy());
    EXPECT_EQ(decoder.waveform().duration(), 20000);
    ASSERT_GE(progress.size(), 2);
    double last = 0;
    for (const auto& report : progress) {
        const double fraction = report.first().toDouble();
        EXPECT_GT(fraction, last);
        last = fraction;
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
}

TEST(WaveformDecoder, ANewSongCancelsTheDecodeUnderWay) {
    QTemporaryDir folder;
    const QString long_song = folder.filePath("long.wav");
    const QString short_song = folder.filePath("short.wav");
    ASSERT_TRUE(quilmere::testing::write_tone_wav(long_song.toStdString(), 60));
    ASSERT_TRUE(quilmere::testing::write_tone_wav(short_song.toStdString(), 1.5));
    WaveformDecoder decoder;
    QSignalSpy finished(&decoder, &WaveformDecoder::finished);
    QSignalSpy failed(&decoder, &WaveformDecoder::failed);
    decoder.decode(long_song);
    decoder.decode(short_song);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(decoder.waveform().duration(), 1500);
    EXPECT_EQ(decoder.path(), short_song);

    decoder.decode(long_song);
    decoder.cancel();
    EXPECT_FALSE(decoder.busy());
    EXPECT_TRUE(decoder.waveform().empty());
    decoder.decode(short_song);
    ASSERT_TRUE(finished.wait(30000));
    // The cancelled decodes say nothing, even once their threads have had the time to end
    // (the long song decodes in well under a second).
    EXPECT_FALSE(finished.wait(2000));
    EXPECT_EQ(finished.size(), 2);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(decoder.waveform().duration(), 1500);
}

}  // namespace
