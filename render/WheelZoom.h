#pragma once

#include "SceneValueRanges.h"

namespace vexilo {

// An eye's distance after a run of wheel notches, within the range. Rolled away from the user
// (notches above 0), the eye comes closer. Each notch moves it by a tenth of the distance it
// starts from and at least by the least step; a run stops once past a limit, and the distance is
// then that limit, also for a distance that starts beyond one.
int ZoomedDistance(long long distance, int notches, TValueRange range, int leastStep);

} // namespace vexilo
