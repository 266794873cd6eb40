#include "AxisStepper.h"

namespace vexilo {

void TAxisStepper::Arm(std::int64_t now, std::int64_t ticksPerMs, int speed)
{
    LastStep = now;
    Interval = ticksPerMs * static_cast<std::int64_t>(100 / speed); // whole milliseconds
    NextStep = LastStep + Interval;
}

void TAxisStepper::Stepped(std::int64_t now)
{
    LastStep = now;
    NextStep = now + Interval;
}

} // namespace vexilo
