#pragma once

#include "SceneValueRanges.h"
#include "SceneValues.h"

#include <vector>

namespace vexilo {

// The speeds of the two axes, 0 to 10 as the window's fields hold them.
struct TRotationSpeeds {
    int Azimuth = 0;
    int Elevation = 0;
};

// With both speeds at 0 nothing would move: the azimuth then turns at speed 5, a step every 20 ms.
inline constexpr int StillAzimuthSpeed = 5;
TRotationSpeeds MovingSpeeds(TRotationSpeeds speeds);

inline constexpr TValueRange FrameCountRange{1, 3600};

// One frame of the rotation: the eye after the steps made by its moment, and how long it shows
// before the next, in the hundredths of a second that an animation file counts.
struct TTurntableFrame {
    TSceneValues Values;
    int DelayCentiseconds;
};

// Where the window's rotation starts: its values and the elevation's direction.
struct TTurntableStart {
    TSceneValues Values;
    bool ElevationRising = true;
};

// The frames of the rotation as the window would play it from the start, both axes stepping
// from the same moment. A frame shows every step of the faster axis, or every second (third...)
// where those come faster than 2/100 s, which viewers slow down; the delays add up so that the
// frames take the window's time, to the nearest hundredth.
std::vector<TTurntableFrame> TurntableFrames(const TTurntableStart& start, TRotationSpeeds speeds,
                                             int frameCount);

// The frames of one full turn of the azimuth, or of a whole swing of the elevation where the
// azimuth stands still: after them the rotation is back where it began.
int FullTurnFrameCount(TRotationSpeeds speeds);

// The frames' delays in their order, as an animation file keeps them.
std::vector<int> FrameDelays(const std::vector<TTurntableFrame>& frames);

} // namespace vexilo
