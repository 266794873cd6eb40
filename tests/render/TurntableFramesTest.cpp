/*
 * Checks the list of frames that TurntableFrames builds for an animated turn of the view. The
 * tests ask FullTurnFrameCount how many frames one cycle takes, pass that count or a slightly
 * larger one to TurntableFrames with a start view, a direction for the elevation and a pair of
 * speeds, and then compare the angles and delays of the frames. The parameterised suite turns the
 * azimuth alone; the separate tests cover the swinging elevation, its starting direction and both
 * axes moving together.
 */
#include "TurntableFrames.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <vector>

namespace vexilo {
namespace {

// Azimuth 30, elevation 45 and distance 11 come first, so the expected azimuths below count up
// from 30.
constexpr TSceneValues CubePresets{30, 45, 11, 10, 30};

std::vector<int> Azimuths(const std::vector<TTurntableFrame>& frames)
{
    std::vector<int> azimuths;
    for (const TTurntableFrame& frame : frames)
        azimuths.push_back(frame.Values.Azimuth);
    return azimuths;
}

std::vector<int> Delays(const std::vector<TTurntableFrame>& frames)
{
    std::vector<int> delays;
    for (const TTurntableFrame& frame : frames)
        delays.push_back(frame.DelayCentiseconds);
    return delays;
}

// One pace to check: FullTurnFrames pins the length of the cycle, and the two lists pin its first
// four frames.
struct PaceRow {
    const char* Name;
    TRotationSpeeds Speeds;
    std::vector<int> FirstAzimuths; // of the first four frames, from the cube's 30
    std::vector<int> FirstDelays;
    int FullTurnFrames;
};

// GoogleTest picks this overload up by its name and prints the row's name in place of the whole
// struct.
void PrintTo(const PaceRow& row, std::ostream* out) { *out << row.Name; }

class TurntablePace : public ::testing::TestWithParam<PaceRow> {};

TEST_P(TurntablePace, showsTheStepsAtTheWindowsPaceInHundredthsOfASecond)
{
    const PaceRow& row = GetParam();
    const int turnFrames = FullTurnFrameCount(row.Speeds);
    const std::vector<TTurntableFrame> frames =
        TurntableFrames({CubePresets, true}, row.Speeds, turnFrames);

    EXPECT_EQ(turnFrames, row.FullTurnFrames);
    const std::vector<int> azimuths = Azimuths(frames);
    const std::vector<int> delays = Delays(frames);
    // Taking four elements needs at least four frames; the shortest turn in the table has 180.
    EXPECT_EQ(std::vector(azimuths.begin(), azimuths.begin() + 4), row.FirstAzimuths);
    EXPECT_EQ(std::vector(delays.begin(), delays.begin() + 4), row.FirstDelays);
    for (const int delay : delays)
        EXPECT_GE(delay, 2) << "faster than viewers show";
    // A turn is 360 steps of the turning axis's whole milliseconds; the frames take as long.
    const int speed = MovingSpeeds(row.Speeds).Azimuth;
    // The inner division drops fractions on purpose: at speed 7 a step lasts 100 / 7 = 14 ms, a
    // turn 5040 ms, and the delays must add up to 504 hundredths.
    const int turnMs = 360 * (100 / speed);
    EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), 0), (turnMs + 5) / 10);
    EXPECT_EQ(TurntableFrames({CubePresets, true}, row.Speeds, turnFrames + 1).back().Values.Azimuth,
              30)
        << "the frame after the turn is the first again";
}

// Delays follow the rounded running time, so rounding errors don't pile up. At speed 7 two steps
// take 28 ms, the frames end at 2.8, 5.6, 8.4 and 11.2 hundredths, rounded 3, 6, 8 and 11, and the
// delays are 3, 3, 2, 3. One step alone would last 1.4 hundredths, below the least delay of 2,
// hence every second step.
INSTANTIATE_TEST_SUITE_P(
    TurntableFrames, TurntablePace,
    ::testing::Values(
        PaceRow{"speed1", {1, 0}, {30, 31, 32, 33}, {10, 10, 10, 10}, 360},
        PaceRow{"speed4SharesItsHalfHundredthsOut", {4, 0}, {30, 31, 32, 33}, {3, 2, 3, 2}, 360},
        PaceRow{"speed5", {5, 0}, {30, 31, 32, 33}, {2, 2, 2, 2}, 360},
        PaceRow{"nothingMovingTurnsAtSpeed5", {0, 0}, {30, 31, 32, 33}, {2, 2, 2, 2}, 360},
        PaceRow{"speed7ShowsEverySecondStep", {7, 0}, {30, 32, 34, 36}, {3, 3, 2, 3}, 180},
        PaceRow{"speed10ShowsEverySecondStep", {10, 0}, {30, 32, 34, 36}, {2, 2, 2, 2}, 180}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(TurntableFrames, theElevationSwingsFromItsStartAndBackInAWholeSwing)
{
    const TRotationSpeeds speeds{0, 5};
    const int swing = FullTurnFrameCount(speeds);
    const std::vector<TTurntableFrame> frames =
        TurntableFrames({{30, 88, 11, 10, 30}, true}, speeds, swing + 1);

    EXPECT_EQ(swing, 360);
    std::vector<int> elevations;
    for (const TTurntableFrame& frame : frames)
        elevations.push_back(frame.Values.Elevation);
    EXPECT_EQ(std::vector(elevations.begin(), elevations.begin() + 6),
              (std::vector{88, 89, 90, 89, 88, 87}));
    // The top, 90, is frame 2, and 180 steps down reach -90 at frame 182. Another 178 steps up end
    // at 88 in frame 360, the extra frame asked for above.
    EXPECT_EQ(elevations[2 + 180], -90);
    EXPECT_EQ(elevations[2 + 181], -89);
    EXPECT_EQ(elevations.back(), 88);
    EXPECT_EQ(frames.back().Values.Azimuth, 30);
}

TEST(TurntableFrames, aFallingStartKeepsItsDirection)
{
    // The false beside the values starts the elevation downwards, so 10 is followed by 9 and 8.
    const std::vector<TTurntableFrame> frames =
        TurntableFrames({{30, 10, 11, 10, 30}, false}, {0, 1}, 3);
    EXPECT_EQ(frames[1].Values.Elevation, 9);
    EXPECT_EQ(frames[2].Values.Elevation, 8);
}

TEST(TurntableFrames, bothAxesStepFromTheSameMomentEachAtItsOwnPace)
{
    // The azimuth every 20 ms and the elevation every 50 ms: frame k at 20k ms has made k and
    // 20k / 50 steps.
    const std::vector<TTurntableFrame> frames =
        TurntableFrames({CubePresets, true}, {5, 2}, 11);
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(frames[static_cast<std::size_t>(k)].Values.Azimuth, 30 + k);
        // Integer division counts completed steps only: at k = 2, 40 / 50 is 0 and the elevation
        // is still 45; at k = 3, 60 / 50 is 1 and it is 46.
        EXPECT_EQ(frames[static_cast<std::size_t>(k)].Values.Elevation, 45 + 20 * k / 50);
        EXPECT_EQ(frames[static_cast<std::size_t>(k)].Values.Distance, 11);
    }
    // One turn of the azimuth, the slower of the two, when the elevation is the faster.
    EXPECT_EQ(FullTurnFrameCount({2, 10}), 360 * 50 / 20);
}

} // namespace
} // namespace vexilo
