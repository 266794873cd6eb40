#include "AxisStepper.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vexilo {
namespace {

// A counter whose rate is no multiple of 1000, so that ticks per millisecond are truncated.
constexpr std::int64_t TicksPerMs = 3'579;
constexpr std::int64_t Armed = 50'000'000'000;

struct TPaceRow {
    int Speed;
    std::int64_t MsPerStep; // 100 ms shared out by the speed, the remainder dropped
};

constexpr TPaceRow Paces[] = {{1, 100}, {2, 50}, {3, 33}, {4, 25}, {5, 20},
                              {6, 16},  {7, 14}, {8, 12}, {9, 11}, {10, 10}};

TEST(TAxisStepper, EachSpeedStepsOnceTheCounterIsPastItsWholeMilliseconds)
{
    for (const TPaceRow& row : Paces) {
        TAxisStepper stepper;
        stepper.Arm(Armed, TicksPerMs, row.Speed);
        const std::int64_t due = Armed + row.MsPerStep * TicksPerMs;
        EXPECT_FALSE(stepper.IsDue(due)) << "speed " << row.Speed;
        EXPECT_TRUE(stepper.IsDue(due + 1)) << "speed " << row.Speed;
    }
}

TEST(TAxisStepper, TheNextStepIsCountedFromTheTickThatMadeTheLateOne)
{
    TAxisStepper stepper;
    stepper.Arm(Armed, TicksPerMs, 10);
    const std::int64_t late = Armed + 1000 * TicksPerMs; // a second late: ninety steps missed
    ASSERT_TRUE(stepper.IsDue(late));
    stepper.Stepped(late);
    EXPECT_FALSE(stepper.IsDue(late + 10 * TicksPerMs));
    EXPECT_TRUE(stepper.IsDue(late + 10 * TicksPerMs + 1));
}

TEST(TAxisStepper, ArmingAgainCountsTheNewSpeedFromThatMomentHoweverRecentTheLastStep)
{
    TAxisStepper stepper;
    stepper.Arm(Armed, TicksPerMs, 1);
    const std::int64_t changed = Armed + 90 * TicksPerMs; // 10 ms before the old pace's step
    stepper.Arm(changed, TicksPerMs, 5);
    EXPECT_FALSE(stepper.IsDue(Armed + 100 * TicksPerMs + 1));
    EXPECT_FALSE(stepper.IsDue(changed + 20 * TicksPerMs));
    EXPECT_TRUE(stepper.IsDue(changed + 20 * TicksPerMs + 1));
}

} // namespace
} // namespace vexilo
