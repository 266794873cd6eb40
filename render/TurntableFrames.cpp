#include "TurntableFrames.h"

#include "TurntableSteps.h"

#include <algorithm>

namespace vexilo {

namespace {

// Viewers show a delay below two hundredths of a second as a tenth.
constexpr int ShortestFrameMs = 20;
// A turn of the azimuth, or a swing of the elevation from pole to pole and back, in steps.
constexpr long long StepsAround = 360;

// The milliseconds between two frames: whole steps of the faster moving axis.
int FrameMs(TRotationSpeeds speeds)
{
    const int fastest = std::max(speeds.Azimuth, speeds.Elevation);
    const int step = StepIntervalMs(fastest);
    return (ShortestFrameMs + step - 1) / step * step;
}

// The steps an axis has made by a moment: step n comes n intervals after the start.
long long StepsBy(long long ms, int speed) { return speed > 0 ? ms / StepIntervalMs(speed) : 0; }

// A moment in hundredths of a second, to the nearest.
long long Centiseconds(long long ms) { return (ms + 5) / 10; }

} // namespace

TRotationSpeeds MovingSpeeds(TRotationSpeeds speeds)
{
    if (speeds.Azimuth <= 0 && speeds.Elevation <= 0)
        return {StillAzimuthSpeed, 0};
    return speeds;
}

std::vector<TTurntableFrame> TurntableFrames(const TTurntableStart& start, TRotationSpeeds speeds,
                                             int frameCount)
{
    speeds = MovingSpeeds(speeds);
    const long long frameMs = FrameMs(speeds);
    std::vector<TTurntableFrame> frames;
    frames.reserve(static_cast<std::size_t>(std::max(frameCount, 0)));
    TSceneValues values = start.Values;
    bool rising = start.ElevationRising;
    long long azimuthSteps = 0, elevationSteps = 0;
    for (long long k = 0; k < frameCount; ++k) {
        const long long now = k * frameMs;
        for (; azimuthSteps < StepsBy(now, speeds.Azimuth); ++azimuthSteps)
            values.Azimuth = AzimuthAfterStep(values.Azimuth);
        for (; elevationSteps < StepsBy(now, speeds.Elevation); ++elevationSteps) {
            const TElevationStep step = ElevationAfterStep(values.Elevation, rising);
            values.Elevation = step.Elevation;
            rising = step.Rising;
        }
        const long long delay = Centiseconds(now + frameMs) - Centiseconds(now);
        frames.push_back({values, static_cast<int>(delay)});
    }
    return frames;
}

int FullTurnFrameCount(TRotationSpeeds speeds)
{
    speeds = MovingSpeeds(speeds);
    const int turning = speeds.Azimuth > 0 ? speeds.Azimuth : speeds.Elevation;
    const long long turnMs = StepsAround * StepIntervalMs(turning);
    const long long frameMs = FrameMs(speeds);
    return static_cast<int>((turnMs + frameMs - 1) / frameMs);
}

std::vector<int> FrameDelays(const std::vector<TTurntableFrame>& frames)
{
    std::vector<int> delays;
    delays.reserve(frames.size());
    for (const TTurntableFrame& frame : frames)
        delays.push_back(frame.DelayCentiseconds);
    return delays;
}

} // namespace vexilo
