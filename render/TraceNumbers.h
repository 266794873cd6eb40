#pragma once

#include "SceneRendering.h"
#include "SceneValues.h"
#include "SegmentTrace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexilo {

// The scene a segment was traced in: what its stages need beyond the engine's numbers.
struct TTraceScene {
    TSceneView View;
    TSceneValues Values;
    // The picture whose pixels the trace counts.
    int PictureWidth = PictureSize;
    int PictureHeight = PictureSize;
};

// One end of the segment before clipping. The eye's own frame is in world units, x to the
// right, y up and z along the line of sight, the same in both projections. The pyramid's frame
// is the point after the loaded matrix: x and y scaled by 2D / W, so that the view's sides are
// x = ±z and y = ±z; in parallel also divided by the depth of the origin, with z = 1, so that
// the box the projection keeps is |x|, |y| <= 1. A point of size 0 is unknown: the tracer was
// never told its world point, or the end is the window's corner where a pantograph's pen starts.
struct TTraceEnd {
    THVector World;
    THVector Eye;
    THVector Pyramid;
    std::uint8_t Code = 0; // 8 left, 4 right, 2 below, 1 above
    bool BehindEye = false; // in perspective, z < 0: the view cannot show it
};

// One round of clipping, in the pyramid's frame.
struct TTraceRound {
    bool MovedStart = false;
    std::uint8_t Side = 0;
    THVector From{}, To{}; // the segment's ends as the round finds them
    double T = 0;          // where it crosses the side, from From (0) to To (1)
    THVector Point{};      // where the moved end lands: From + T (To - From)
    std::uint8_t CodeFrom = 0, CodeTo = 0; // both ends' codes after the round
    bool FromBehindEye = false, ToBehindEye = false; // and whether they then lie behind the eye
};

// A drawn end on its way to the picture.
struct TTraceScreenEnd {
    THVector Eye; // the end as clipping kept it, in the eye's frame
    // On the W x W screen at distance D, in its units: D x / z and D y / z, within ±W/2 (in
    // parallel D x / z0 and D y / z0, z0 the origin's depth); then divided by W / 2, within ±1.
    double X = 0, Y = 0;
    double U = 0, V = 0;
    std::int32_t Column = 0, Row = 0; // the engine's pixel, rows counted down from the top
};

// Every stage of one traced segment in that stage's own units.
struct TTraceNumbers {
    int Segment = 0;
    bool Parallel = false;
    double D = 0, W = 0;
    double Scale = 0;       // 2D / W, and in parallel 2D / (W z0)
    double OriginDepth = 0; // z0, the depth of the plane that the parallel view shows at size
    THVector EyeAt{}; // the eye in the figure's coordinates; size 0 where the frame has no inverse
    TTraceEnd From, To;
    std::vector<TTraceRound> Rounds;
    TClipOutcome Outcome = TClipOutcome::Inside;
    std::optional<std::array<TTraceScreenEnd, 2>> Screen; // none for a segment not drawn
    int PictureWidth = 0, PictureHeight = 0;
};

// The engine's trace read in each stage's units: the pyramid's frame and the codes are the
// engine's numbers; the eye's frame is the pyramid's divided by 2D / W (the parallel depth comes
// from the world point through the scene's eye frame), the parameter of each round is worked
// out from the round's ends, and the screen from the kept ends.
TTraceNumbers TraceNumbersOf(const TSegmentTrace& trace, const TTraceScene& scene);

} // namespace vexilo
