/*
 * Schedules an axis's steps in counter ticks: arming fixes the interval from the speed, and each
 * step reuses it.
 */
#include "AxisStepper.h"

#include "TurntableSteps.h"

namespace vexilo {

void TAxisStepper::Arm(std::int64_t now, std::int64_t ticksPerMs, int speed)
{
    LastStep = now;
    Interval = ticksPerMs * static_cast<std::int64_t>(StepIntervalMs(speed));
    NextStep = LastStep + Interval;
}

void TAxisStepper::Stepped(std::int64_t now)
{
    LastStep = now;
    NextStep = now + Interval;
}

} // namespace vexilo
