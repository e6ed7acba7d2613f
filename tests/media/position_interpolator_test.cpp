// The position between a player's reports, on time stepped by hand: each case a script of what
// the player was told and reported, and where the position must be at given times.

#include "media/position_interpolator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quilmere::media::PositionInterpolator;
using quilmere::text::Milliseconds;

struct Step {
    enum Kind { start, stop, report, jump, rate, expect } kind;
    Milliseconds at;
    // The position reported, jumped to or expected; the rate times 100 for `rate`.
    Milliseconds value = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// Playing from 0, the song seen moving by a report of 100 at 100.
std::vector<Step> moving(std::vector<Step> rest) {
    std::vector<Step> steps = {{Step::start, 0}, {Step::report, 0, 0}, {Step::report, 100, 100}};
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

const Case CASES[] = {
    {"ReportsOnTimeAreFollowedExactly", moving({{Step::expect, 150, 150},
                                                {Step::report, 200, 200},
                                                {Step::expect, 200, 200},
                                                {Step::expect, 260, 260}})},
    {"HoldsUntilTheReportsShowTheSongMoving",
     {{Step::start, 0},
      {Step::expect, 80, 0},
      {Step::report, 100, 0},
      {Step::expect, 150, 0},
      {Step::report, 200, 30},
      {Step::expect, 200, 30},
      {Step::expect, 250, 80}}},
    {"AReportBehindIsTakenHalfWay", moving({{Step::report, 200, 180},
                                            {Step::expect, 200, 190},
                                            {Step::expect, 250, 240},
                                            {Step::report, 300, 280},
                                            {Step::expect, 300, 285}})},
    {"AReportAheadIsTakenHalfWay",
     moving({{Step::report, 200, 230}, {Step::expect, 200, 215}, {Step::expect, 280, 295}})},
    {"AReportFarAheadIsTakenAsItIs",
     moving({{Step::report, 200, 5000}, {Step::expect, 250, 5050}})},
    {"AReportFarBehindIsTakenAsItIs",
     moving({{Step::report, 200, 100}, {Step::expect, 200, 100}, {Step::expect, 210, 110}})},
    {"WithoutReportsItCarriesOnForALittleThenHolds",
     moving({{Step::expect, 100 + PositionInterpolator::MAX_CARRY, 400},
             {Step::expect, 1000, 400},
             {Step::report, 1000, 1000},
             {Step::expect, 1010, 1010}})},
    {"APauseHoldsAndTakesThePausedReport", moving({{Step::stop, 150},
                                                   {Step::expect, 150, 150},
                                                   {Step::expect, 500, 150},
                                                   {Step::report, 160, 148},
                                                   {Step::expect, 600, 148}})},
    {"PlayingAgainHoldsUntilTheSongMoves", moving({{Step::stop, 150},
                                                   {Step::report, 160, 148},
                                                   {Step::start, 700},
                                                   {Step::expect, 750, 148},
                                                   {Step::report, 800, 148},
                                                   {Step::expect, 850, 148},
                                                   {Step::report, 900, 230},
                                                   {Step::expect, 950, 280}})},
    {"ASeekHoldsAtItsTargetUntilTheSongMovesFromThere", moving({{Step::jump, 150, 3000},
                                                                {Step::expect, 150, 3000},
                                                                {Step::report, 160, 3000},
                                                                {Step::expect, 240, 3000},
                                                                {Step::report, 260, 3072},
                                                                {Step::expect, 300, 3112}})},
    {"ASeekWhilePausedIsWhereItStands", moving({{Step::stop, 150},
                                                {Step::jump, 200, 5000},
                                                {Step::expect, 900, 5000},
                                                {Step::report, 210, 5000},
                                                {Step::expect, 900, 5000}})},
    {"ThreeQuartersSpeedCarriesOnAtThreeQuarters",
     {{Step::rate, 0, 75},
      {Step::start, 0},
      {Step::report, 0, 0},
      {Step::report, 100, 75},
      {Step::expect, 200, 150},
      {Step::report, 200, 150},
      {Step::expect, 300, 225}}},
    {"HalfSpeedSetWhilePlayingCarriesOnFromThere", moving({{Step::rate, 200, 50},
                                                           {Step::expect, 200, 200},
                                                           {Step::expect, 300, 250},
                                                           {Step::report, 300, 250},
                                                           {Step::expect, 400, 300}})},
    {"HalfSpeedTakesAReportBehindHalfWay",
     {{Step::rate, 0, 50},
      {Step::start, 0},
      {Step::report, 0, 0},
      {Step::report, 100, 50},
      {Step::report, 200, 90},
      {Step::expect, 200, 95},
      {Step::expect, 300, 145}}},
};

class PositionInterpolation : public testing::TestWithParam<Case> {};

TEST_P(PositionInterpolation, FollowsTheScript) {
    PositionInterpolator interpolator;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        switch (step.kind) {
            case Step::start:
                interpolator.start(step.at);
                break;
            case Step::stop:
                interpolator.stop(step.at);
                break;
            case Step::report:
                interpolator.report(step.value, step.at);
                break;
            case Step::jump:
                interpolator.jump(step.value, step.at);
                break;
            case Step::rate:
                interpolator.set_rate(step.value / 100.0, step.at);
                break;
            case Step::expect:
                EXPECT_EQ(interpolator.position_at(step.at), step.value)
                    << "step " << i << ", at " << step.at << " ms";
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionInterpolation, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Reports jittering by a few milliseconds either way around a song playing on time: the
// position keeps within the jitter of the truth, between the reports as at them.
TEST(PositionInterpolation, StaysWithinTheJitterOfItsReports) {
    PositionInterpolator interpolator;
    interpolator.start(0);
    interpolator.report(0, 0);
    const Milliseconds jitter[] = {0, 7, -5, 3, -8, 6, -2, 8, -7, 1};
    for (Milliseconds at = 100; at <= 10000; at += 100) {
        interpolator.report(at + jitter[(at / 100) % 10], at);
        for (Milliseconds now = at; now < at + 100; now += 16) {
            EXPECT_NEAR(interpolator.position_at(now), now, 8) << "at " << now;
        }
    }
}

}  // namespace
