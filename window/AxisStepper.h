#pragma once

#include <cstdint>

namespace vexilo {

// When one axis of the rotation takes its next one-degree step, on the performance counter. A
// step is due once the counter is strictly past the due value, and the next one is counted from
// the tick that made it, so a late step is never made up.
struct TAxisStepper {
    std::int64_t LastStep = 0;
    std::int64_t Interval = 0;
    std::int64_t NextStep = 0;

    // One step every 100 / speed whole milliseconds, the first that long after now; the speed
    // is above 0.
    void Arm(std::int64_t now, std::int64_t ticksPerMs, int speed);
    bool IsDue(std::int64_t now) const { return now > NextStep; }
    // Re-arms from the step's moment, before the step is written: a tick nested in that write
    // finds the axis armed already.
    void Stepped(std::int64_t now);
};

} // namespace vexilo
