#include "TraceNumbers.h"

#include "AffineInverse.h"
#include "VectorArithmetic.h"

#include <cmath>

namespace vexilo {

namespace {

bool Known(const THVector& v) { return v.Size != 0; }

// The eye is the point that the frame carries to the eye's origin.
THVector EyeOf(const THMatrix& frame)
{
    const std::optional<TInverseFrame> inverse = InverseOf(frame);
    if (!inverse)
        return {};
    try {
        return WorldOf(*inverse, 0, 0, 0);
    } catch (const EMathError&) {
        return {};
    }
}

// x and y scale back by the frame's factor; the depth is the pyramid's own in perspective, and
// in parallel, where the frame sets it to 1, the world point's through the eye frame.
THVector EyeOfEnd(const THVector& world, const THVector& pyramid, const TTraceNumbers& n,
                  const TSceneView& view)
{
    if (pyramid.Size != 4 || n.Scale == 0.0 || !std::isfinite(n.Scale))
        return {};
    double z = pyramid.Elements[2];
    if (n.Parallel) {
        if (!Known(world))
            return {};
        try {
            z = Transform(world, view.EyeFrame).Elements[2];
        } catch (const EMathError&) { // the engine's frame took it; this one need not
            return {};
        }
    }
    return MakeVector3D(pyramid.Elements[0] / n.Scale, pyramid.Elements[1] / n.Scale, z);
}

// The pyramid's depth is the eye's in perspective; the parallel view has nothing behind it.
bool BehindEye(const THVector& pyramid, bool parallel)
{
    return !parallel && pyramid.Size == 4 && pyramid.Elements[2] < 0.0;
}

TTraceEnd EndOf(const THVector& world, const THVector& pyramid, std::uint8_t code,
                const TTraceNumbers& n, const TSceneView& view)
{
    return {world, EyeOfEnd(world, pyramid, n, view), pyramid, code, BehindEye(pyramid, n.Parallel)};
}

// How far a point lies inside a side, zero on it: the crossing of a segment is where this goes
// from its start's value to zero, linearly along the segment. For a 2D end the sides are the
// world window's edges.
double InsideBy(const THVector& p, std::uint8_t side, const TWorldWindow& window)
{
    const double x = p.Elements[0], y = p.Elements[1];
    if (p.Size == 4) {
        const double z = p.Elements[2];
        switch (side) {
        case 8: return z + x;
        case 4: return z - x;
        case 2: return z + y;
        default: return z - y;
        }
    }
    switch (side) {
    case 8: return x - window.XMin;
    case 4: return window.XMax - x;
    case 2: return y - window.YMin;
    default: return window.YMax - y;
    }
}

std::vector<TTraceRound> RoundsOf(const TSegmentTrace& trace, const TSceneView& view,
                                  bool parallel)
{
    std::vector<TTraceRound> rounds;
    THVector from = trace.EyeFrom, to = trace.EyeTo;
    std::uint8_t codeFrom = trace.CodeFrom, codeTo = trace.CodeTo;
    for (const TClipRound& told : trace.Rounds) {
        TTraceRound round;
        round.MovedStart = told.MovedStart;
        round.Side = told.Side;
        round.From = from;
        round.To = to;
        const double a = InsideBy(from, told.Side, view.Window);
        const double b = InsideBy(to, told.Side, view.Window);
        round.T = a / (a - b);
        round.Point = told.Point;
        (told.MovedStart ? from : to) = told.Point;
        (told.MovedStart ? codeFrom : codeTo) = told.Code;
        round.CodeFrom = codeFrom;
        round.CodeTo = codeTo;
        round.FromBehindEye = BehindEye(from, parallel);
        round.ToBehindEye = BehindEye(to, parallel);
        rounds.push_back(round);
    }
    return rounds;
}

// A kept end in the eye's frame. An end that clipping moved lies on a side: in parallel its
// depth lies where its share along the segment puts it, for the eye frame is affine and keeps
// shares, and a segment that crosses a side of the box does not run along the line of sight.
THVector KeptEye(const THVector& kept, bool moved, const TTraceEnd& end, const TTraceNumbers& n)
{
    if (!moved)
        return end.Eye;
    if (kept.Size != 4 || !Known(n.From.Eye) || !Known(n.To.Eye))
        return {};
    double z = kept.Elements[2];
    if (n.Parallel) {
        const double share = ShareAlong(kept, n.From.Pyramid, n.To.Pyramid, 0.0);
        z = n.From.Eye.Elements[2] + share * (n.To.Eye.Elements[2] - n.From.Eye.Elements[2]);
    }
    return MakeVector3D(kept.Elements[0] / n.Scale, kept.Elements[1] / n.Scale, z);
}

// A point at the eye's depth has no direction to divide out: the engine puts it at the middle.
TTraceScreenEnd ScreenEndOf(const THVector& kept, bool moved, const TTraceEnd& from,
                            const TTraceNumbers& n, const TWorldWindow& window)
{
    TTraceScreenEnd end;
    end.Eye = KeptEye(kept, moved, from, n);
    const double half = n.W / 2;
    if (Known(end.Eye)) {
        const double depth = n.Parallel ? n.OriginDepth : end.Eye.Elements[2];
        if (depth != 0.0) {
            end.X = n.D * end.Eye.Elements[0] / depth;
            end.Y = n.D * end.Eye.Elements[1] / depth;
        }
        end.U = end.X / half;
        end.V = end.Y / half;
    } else if (kept.Size == 3) { // a point of the world window: the screen is its square
        const auto across = [](double p, double low, double high) {
            return (p - (low + high) / 2) / ((high - low) / 2);
        };
        end.U = across(kept.Elements[0], window.XMin, window.XMax);
        end.V = across(kept.Elements[1], window.YMin, window.YMax);
        end.X = end.U * half;
        end.Y = end.V * half;
    }
    return end;
}

} // namespace

TTraceNumbers TraceNumbersOf(const TSegmentTrace& trace, const TTraceScene& scene)
{
    TTraceNumbers n;
    n.Segment = trace.Segment;
    n.Parallel = scene.View.Projection == viewParallel;
    n.D = scene.Values.ScreenToCamera;
    n.W = scene.Values.ScreenWidthHeight;
    n.OriginDepth = std::abs(scene.View.OriginDepth);
    n.Scale = 2 * n.D / n.W / (n.Parallel ? n.OriginDepth : 1.0);
    n.EyeAt = EyeOf(scene.View.EyeFrame);
    n.From = EndOf(trace.WorldFrom, trace.EyeFrom, trace.CodeFrom, n, scene.View);
    n.To = EndOf(trace.WorldTo, trace.EyeTo, trace.CodeTo, n, scene.View);
    n.Rounds = RoundsOf(trace, scene.View, n.Parallel);
    n.Outcome = trace.Outcome;
    n.PictureWidth = scene.PictureWidth;
    n.PictureHeight = scene.PictureHeight;
    if (trace.Line) {
        THVector keptFrom = trace.EyeFrom, keptTo = trace.EyeTo;
        bool movedFrom = false, movedTo = false;
        for (const TClipRound& round : trace.Rounds) {
            (round.MovedStart ? keptFrom : keptTo) = round.Point;
            (round.MovedStart ? movedFrom : movedTo) = true;
        }
        n.Screen = {ScreenEndOf(keptFrom, movedFrom, n.From, n, scene.View.Window),
                    ScreenEndOf(keptTo, movedTo, n.To, n, scene.View.Window)};
        (*n.Screen)[0].Column = trace.Line->X0;
        (*n.Screen)[0].Row = trace.Line->Y0;
        (*n.Screen)[1].Column = trace.Line->X1;
        (*n.Screen)[1].Row = trace.Line->Y1;
    }
    return n;
}

} // namespace vexilo
