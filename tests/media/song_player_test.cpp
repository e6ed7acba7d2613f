// The real player on a generated WAV file, with no sound device needed: GStreamer plays into
// nothing at the song's own pace. Only the first test plays; the others open files that fail.

#include "media/song_player.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "generated_wav.h"
#include "media/monotonic_time_source.h"

namespace {

using quilmere::media::MonotonicTimeSource;
using quilmere::media::SongPlayer;
using quilmere::text::Milliseconds;

constexpr int WAIT = 10000;

class SongPlayerTest : public testing::Test {
  protected:
    // Opens a generated WAV file of `seconds`.
    void open_tone(double seconds) {
        const QString path = folder.filePath("song.wav");
        ASSERT_TRUE(quilmere::testing::write_tone_wav(path.toStdString(), seconds));
        QSignalSpy opened(&player, &SongPlayer::opened);
        player.open(path);
        ASSERT_TRUE(opened.wait(WAIT));
        ASSERT_TRUE(player.is_open());
    }

    // Waits for the next `count` position reports of the playing song.
    bool reports(int count) {
        QSignalSpy reported(&player, &SongPlayer::resynchronised);
        while (reported.size() < count) {
            if (!reported.wait(WAIT)) {
                return false;
            }
        }
        return true;
    }

    QTemporaryDir folder;
    MonotonicTimeSource time;
    SongPlayer player{time};
};

TEST_F(SongPlayerTest, PlaysTheSongSeeksInItAndStopsAtItsEnd) {
    open_tone(4);
    EXPECT_EQ(player.duration(), 4000);
    EXPECT_EQ(player.position(), 0);

    player.play();
    EXPECT_TRUE(player.playing());
    ASSERT_TRUE(reports(3));
    const Milliseconds early = player.position();
    ASSERT_TRUE(reports(2));
    EXPECT_GT(early, 0);
    EXPECT_GT(player.position(), early);

    QSignalSpy jumped(&player, &SongPlayer::jumped);
    player.seek(2500);
    ASSERT_EQ(jumped.size(), 1);
    EXPECT_EQ(jumped.first().first().value<Milliseconds>(), 2500);
    ASSERT_TRUE(reports(2));
    EXPECT_GE(player.position(), 2500);
    EXPECT_LT(player.position(), 3500);

    QSignalSpy state(&player, &SongPlayer::state_changed);
    ASSERT_TRUE(state.wait(WAIT));
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.position(), 4000);
}

TEST_F(SongPlayerTest, AFileThatIsNotThereOrNotASongFailsWithItsReason) {
    QSignalSpy failed(&player, &SongPlayer::failed);
    player.open(folder.filePath("missing.wav"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.takeFirst().first().toString(), QStringLiteral("ファイルが見つかりません。"));

    QFile text(folder.filePath("lyrics.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("[00:12:34]歌詞の一行目\n[00:15:00]二行目\n");
    text.close();
    player.open(text.fileName());
    ASSERT_TRUE(failed.wait(WAIT));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("読めません")))
        << failed.first().first().toString().toStdString();
    EXPECT_FALSE(player.is_open());
    EXPECT_TRUE(player.path().isEmpty());
    player.play();
    EXPECT_FALSE(player.playing());
}

TEST_F(SongPlayerTest, ASongDeletedWhileOpenIsLostWithAMessage) {
    open_tone(2);
    QSignalSpy lost(&player, &SongPlayer::lost);
    ASSERT_TRUE(QFile::remove(player.path()));
    ASSERT_TRUE(lost.wait(WAIT));
    EXPECT_EQ(lost.first().first().toString(), QStringLiteral("曲のファイルが削除されました。"));
    EXPECT_FALSE(player.is_open());
    EXPECT_EQ(player.duration(), 0);
    EXPECT_EQ(player.position(), 0);
}

}  // namespace
