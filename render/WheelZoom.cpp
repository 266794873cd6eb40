/*
 * Steps the distance notch by notch, each step sized from the distance the last one reached.
 */
#include "WheelZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vexilo {

int ZoomedDistance(long long distance, int notches, TValueRange range, int leastStep)
{
    const long long direction = notches > 0 ? -1 : 1;
    // Widened first, since the magnitude of INT_MIN does not fit an int.
    const long long count = std::abs(static_cast<long long>(notches));
    // From 25 with a least step of 1, two notches inward give 22, then 20: 2.5 rounds to 3.
    for (long long notch = 0; notch < count && distance >= range.Min && distance <= range.Max;
         ++notch)
        distance += direction * std::max<long long>(leastStep,
                                                    std::llround(static_cast<double>(distance) / 10));
    return static_cast<int>(std::clamp<long long>(distance, range.Min, range.Max));
}

} // namespace vexilo
