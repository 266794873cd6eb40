#pragma once

#include "SceneValueRanges.h"

namespace vexilo {

// The rotation's one-degree steps, as the window's speed fields make them and as an animation
// file shows them: each axis whose speed is above 0 steps every 100 / speed whole milliseconds.
inline constexpr TValueRange RotationSpeedRange{0, 10};

// The milliseconds between two steps of an axis at a speed above 0, the remainder dropped.
int StepIntervalMs(int speed);

// The azimuth goes round: 359 steps to 0, and 360, which the window's field can hold, to 1.
int AzimuthAfterStep(int azimuth);

// The elevation swings between the poles: a rising step that finds it at 90 or more turns it
// down, a falling one at -90 or less turns it up, so each pole shows for one step.
struct TElevationStep {
    int Elevation;
    bool Rising;
};
TElevationStep ElevationAfterStep(int elevation, bool rising);

} // namespace vexilo
