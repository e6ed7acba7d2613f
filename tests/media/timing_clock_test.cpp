// The timing alone on a clock: time stepped by hand, no waiting.

#include "media/timing_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quilmere::media::SteppedTimeSource;
using quilmere::media::TimingClock;
using quilmere::text::Milliseconds;

class TimingClockTest : public testing::Test {
  protected:
    TimingClockTest() {
        QObject::connect(&clock, &TimingClock::state_changed, [this] { ++state_changes; });
        QObject::connect(&clock, &TimingClock::jumped,
                         [this](Milliseconds position) { jumps.push_back(position); });
    }

    SteppedTimeSource time;
    TimingClock clock{time};
    int state_changes = 0;
    std::vector<Milliseconds> jumps;
};

TEST_F(TimingClockTest, StandsStillUntilPlayedThenRunsWithTime) {
    time.step(5000);
    EXPECT_EQ(clock.position(), 0);
    EXPECT_FALSE(clock.playing());
    EXPECT_EQ(clock.duration(), 0);
    clock.play();
    EXPECT_TRUE(clock.playing());
    time.step(1234);
    EXPECT_EQ(clock.position(), 1234);
    clock.play();  // playing already: nothing changes
    time.step(766);
    EXPECT_EQ(clock.position(), 2000);
    EXPECT_EQ(state_changes, 1);
}

TEST_F(TimingClockTest, PauseHoldsThePositionAndPlayGoesOnFromIt) {
    clock.play();
    time.step(1500);
    clock.pause();
    time.step(10000);
    EXPECT_EQ(clock.position(), 1500);
    clock.play();
    time.step(500);
    EXPECT_EQ(clock.position(), 2000);
    EXPECT_EQ(state_changes, 3);
}

TEST_F(TimingClockTest, SeekMovesPlayingOrNotAndNeverBeforeTheStart) {
    clock.seek(42000);
    time.step(1000);
    EXPECT_EQ(clock.position(), 42000);
    clock.play();
    time.step(1000);
    clock.seek(10000);
    EXPECT_TRUE(clock.playing());
    time.step(250);
    EXPECT_EQ(clock.position(), 10250);
    clock.seek(-300);
    EXPECT_EQ(clock.position(), 0);
    EXPECT_EQ(jumps, (std::vector<Milliseconds>{42000, 10000, 0}));
}

TEST_F(TimingClockTest, ARateChangeCarriesOnFromWhereItIs) {
    clock.play();
    time.step(1000);
    clock.set_rate(0.75);
    time.step(1000);
    EXPECT_EQ(clock.position(), 1750);
    clock.set_rate(0.5);
    time.step(1000);
    EXPECT_EQ(clock.position(), 2250);
    EXPECT_DOUBLE_EQ(clock.rate(), 0.5);
    // A rate set while paused applies from the next play.
    clock.pause();
    clock.set_rate(1.0);
    time.step(1000);
    clock.play();
    time.step(100);
    EXPECT_EQ(clock.position(), 2350);
}

TEST_F(TimingClockTest, StopPausesAtTheStart) {
    clock.play();
    time.step(3000);
    clock.stop();
    EXPECT_FALSE(clock.playing());
    time.step(1000);
    EXPECT_EQ(clock.position(), 0);
    EXPECT_EQ(jumps, (std::vector<Milliseconds>{0}));
}

}  // namespace
