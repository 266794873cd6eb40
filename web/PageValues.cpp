// The values of the page's fields: their ranges, the wheel's zoom and the rotation's steps.

#include "PageState.h"
#include "SceneValueRanges.h"
#include "TurntableSteps.h"
#include "WheelZoom.h"

#include <emscripten/emscripten.h>

using namespace vexilo;
using namespace vexilo::page;

namespace {

constexpr TValueRange Ranges[] = {AzimuthRange, ElevationRange, DistanceRange,
                                  ScreenWidthHeightRange, ScreenToCameraRange,
                                  ObserverDistanceRange, PictureSizeRange};

bool ElevationRising = true;

} // namespace

extern "C" {

// The ranges in the order azimuth, elevation, distance, screen, to camera, the observer's
// distance and the picture's size.
EMSCRIPTEN_KEEPALIVE int vexilo_range_min(int which) { return Ranges[which].Min; }
EMSCRIPTEN_KEEPALIVE int vexilo_range_max(int which) { return Ranges[which].Max; }

EMSCRIPTEN_KEEPALIVE int vexilo_zoomed_distance(int distance, int notches, int which, int leastStep)
{
    return ZoomedDistance(distance, notches, Ranges[which], leastStep);
}

// The rotation's steps, as the window takes them: the milliseconds between two steps of an axis
// at a speed above 0, the azimuth after a step, and the elevation after one, whose direction
// vexilo_elevation_rising then tells.
EMSCRIPTEN_KEEPALIVE int vexilo_step_interval(int speed) { return StepIntervalMs(speed); }
EMSCRIPTEN_KEEPALIVE int vexilo_azimuth_after_step(int azimuth) { return AzimuthAfterStep(azimuth); }

EMSCRIPTEN_KEEPALIVE int vexilo_elevation_after_step(int elevation)
{
    const TElevationStep step = ElevationAfterStep(elevation, ElevationRising);
    ElevationRising = step.Rising;
    return step.Elevation;
}

} // extern "C"
