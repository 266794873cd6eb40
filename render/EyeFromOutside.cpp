/*
 * Moves an outside eye by returning a changed copy; the eye passed in stays as it was.
 */
#include "EyeFromOutside.h"

#include "SceneValueRanges.h"
#include "WheelZoom.h"

#include <algorithm>

namespace vexilo {

TObserverEye TurnedEye(const TObserverEye& eye, int acrossDegrees, int upDegrees)
{
    TObserverEye turned = eye;
    turned.Azimuth = WrappedAzimuth(static_cast<long long>(eye.Azimuth) + acrossDegrees);
    // Added as long long, so a huge drag cannot overflow int before the clamp: 80 + 20 stops at
    // 90.
    turned.Elevation = static_cast<int>(
        std::clamp(static_cast<long long>(eye.Elevation) + upDegrees, -90LL, 90LL));
    return turned;
}

TObserverEye ZoomedEye(const TObserverEye& eye, int notches)
{
    TObserverEye moved = eye;
    moved.Distance = ZoomedDistance(eye.Distance, notches, ObserverDistanceRange, 1);
    return moved;
}

} // namespace vexilo
