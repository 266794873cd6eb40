#pragma once

#include "ObserverGeometry.h"

namespace vexilo {

// An eye that looks at a scene from outside, as the Observer View's and the divided view's
// cameras do, moved as their windows move it: a drag turns it, the azimuth round and round and
// the elevation up to the poles, and each wheel notch moves it a tenth of its distance, within
// the observer's range.
TObserverEye TurnedEye(const TObserverEye& eye, int acrossDegrees, int upDegrees);
TObserverEye ZoomedEye(const TObserverEye& eye, int notches);

} // namespace vexilo
