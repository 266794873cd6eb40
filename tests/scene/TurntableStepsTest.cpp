/*
 * Checks the arithmetic of single turntable steps from tables: the interval for a speed, the next
 * azimuth, and the next elevation with its direction. The tables include values outside the usual
 * range, up to the ends of int, where a careless step would overflow.
 */
#include "TurntableSteps.h"

#include <gtest/gtest.h>

#include <climits>

namespace vexilo {
namespace {

TEST(TurntableSteps, TheIntervalIsAHundredMillisecondsSharedOutByTheSpeedTheRemainderDropped)
{
    const int msPerStep[] = {100, 50, 33, 25, 20, 16, 14, 12, 11, 10};
    // At speed 3 the interval is 33 ms: 33 * 3 + 1 = 100.
    for (int speed = 1; speed <= 10; ++speed)
        EXPECT_EQ(StepIntervalMs(speed) * speed + 100 % speed, 100) << "speed " << speed;
    for (int speed = 1; speed <= 10; ++speed)
        EXPECT_EQ(StepIntervalMs(speed), msPerStep[speed - 1]);
}

TEST(TurntableSteps, TheAzimuthGoesRoundWithTheRemainderOfTruncatingDivision)
{
    // A negative azimuth keeps its sign, -5 giving -4. INT_MAX gives 128, the remainder of
    // 2147483648 by 360, a sum that does not fit in a 32-bit int.
    const struct {
        int Before, After;
    } rows[] = {{0, 1}, {358, 359}, {359, 0}, {360, 1}, {719, 0}, {-5, -4}, {INT_MAX, 128}};
    for (const auto& row : rows)
        EXPECT_EQ(AzimuthAfterStep(row.Before), row.After) << row.Before;
}

TEST(TurntableSteps, TheElevationShowsEachPoleForOneStepAndTurnsThere)
{
    // Reaching 90 keeps the rising flag; the step after it turns. Beyond a pole the elevation
    // moves one step back towards the range rather than jumping to it.
    const struct {
        const char* Name;
        int Before;
        bool Rising;
        TElevationStep After;
    } rows[] = {
        {"rising", 88, true, {89, true}},
        {"reaching the pole", 89, true, {90, true}},
        {"at the pole", 90, true, {89, false}},
        {"beyond the pole", 95, true, {94, false}},
        {"falling", 30, false, {29, false}},
        {"at the other pole", -90, false, {-89, true}},
        {"rising from below the other pole", -95, true, {-94, true}},
        {"falling at the end of the integers", INT_MIN, false, {INT_MIN + 1, true}},
        {"rising at the end of the integers", INT_MAX, true, {INT_MAX - 1, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TElevationStep step = ElevationAfterStep(row.Before, row.Rising);
        EXPECT_EQ(step.Elevation, row.After.Elevation);
        EXPECT_EQ(step.Rising, row.After.Rising);
    }
}

} // namespace
} // namespace vexilo
