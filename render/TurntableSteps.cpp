#include "TurntableSteps.h"

#include <algorithm>
#include <climits>

namespace vexilo {

int StepIntervalMs(int speed) { return 100 / speed; }

// The arithmetic is wide because a typed value may lie anywhere in the int range.
int AzimuthAfterStep(int azimuth)
{
    return static_cast<int>((static_cast<long long>(azimuth) + 1) % 360);
}

TElevationStep ElevationAfterStep(int elevation, bool rising)
{
    const long long value = elevation;
    long long next = 0;
    if (rising) {
        rising = value < 90;
        next = rising ? value + 1 : value - 1;
    } else {
        rising = value <= -90;
        next = rising ? value + 1 : value - 1;
    }
    return {static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)), rising};
}

} // namespace vexilo
