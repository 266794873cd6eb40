#include "ObserverFraming.h"

#include "AffineInverse.h"
#include "ObserverPen.h"
#include "SilentCanvas.h"
#include "VectorArithmetic.h"
#include "WheelZoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vexilo {

namespace {

// How much of the picture the fitted points may fill, across and down.
constexpr double FitShare = 0.9;

// The observer's turn alone, unscaled: a point's offset from the point looked at becomes how far
// it lies to the right, above, and along the line of sight.
THMatrix TurnOf(const TObserverEye& observer)
{
    return ViewingMatrix(coordSpherical, DegToRad(observer.Azimuth), DegToRad(observer.Elevation),
                         0, 2, 2, 1);
}

// The observer's eye coordinates, scaled as its view scales them, back to the scene.
TInverseFrame FrameOf(const TObserverEye& observer, int width, int height)
{
    const std::optional<TInverseFrame> frame =
        InverseOf(ObserverViewOf(nullptr, observer, width, height).EyeFrame);
    if (!frame) // a turn and a scaling of a screen at distance 1 always have one
        throw EMatrixError("The observer's view has no inverse");
    return *frame;
}

// x / z at a column, y / z at a row counted downward, as the observer's view maps them.
double AcrossAt(double column, int width) { return 2 * column / std::max(width - 1, 1) - 1; }
double UpAt(double row, int height) { return 1 - 2 * row / std::max(height - 1, 1); }

// The point looked at moved by the offset between two points of the world.
TObserverEye MovedBy(TObserverEye observer, const THVector& from, const THVector& to, double share)
{
    for (int k = 0; k < 3; ++k)
        observer.Target[k] += share * (to.Elements[k] - from.Elements[k]);
    return observer;
}

// Marks on a segment closer than this, in pixels, are hard to tell apart.
constexpr double MarksApart = 20;

// The traced segment's marks in the world: its two ends, then the end that each round of
// clipping moved to, found by its share along the segment; none for a trace without its ends.
std::vector<THVector> SegmentMarks(const TSegmentTrace& t)
{
    if (t.WorldFrom.Size != 4 || t.WorldTo.Size != 4 || t.EyeFrom.Size != 4 || t.EyeTo.Size != 4)
        return {};
    std::vector<THVector> marks{t.WorldFrom, t.WorldTo};
    for (const TClipRound& round : t.Rounds) {
        const double share = ShareAlong(round.Point, t.EyeFrom, t.EyeTo, round.MovedStart ? 0 : 1);
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = t.WorldFrom.Elements[k] + share * (t.WorldTo.Elements[k] - t.WorldFrom.Elements[k]);
        marks.push_back(MakeVector3D(p[0], p[1], p[2]));
    }
    return marks;
}

int WholeDistance(double distance)
{
    if (!std::isfinite(distance) || distance > ObserverDistanceRange.Max)
        return ObserverDistanceRange.Max;
    return ClampedObserverDistance(static_cast<long long>(std::ceil(std::max(distance, 0.0))));
}

// The offset across the line of sight, between lowest and highest, that centres the points on
// one axis of the picture: where the one that lands farthest to one side lands as far to the
// other. x holds each point's offset on the axis and z its depth from the eye, both as the eye
// stands with no offset; the farthest landing falls as the offset grows, the nearest too.
double CentringOffset(const std::vector<std::array<double, 2>>& points, double lowest,
                      double highest)
{
    const auto unbalance = [&](double offset) {
        double most = -std::numeric_limits<double>::max(), least = -most;
        for (const auto& [x, z] : points) {
            const double lands = (x - offset) / z;
            most = std::max(most, lands);
            least = std::min(least, lands);
        }
        return most + least;
    };
    for (int step = 0; step < 60 && lowest < highest; ++step) {
        const double middle = (lowest + highest) / 2;
        (unbalance(middle) > 0 ? lowest : highest) = middle;
    }
    return (lowest + highest) / 2;
}

} // namespace

// In the observer's turned frame a point (x, y, z) lies inside the picture of an eye at
// (ex, ey, -c) where |x - ex| <= sx (z + c) and |y - ey| <= sy (z + c), sx and sy the picture's
// half slopes. Across, the least such c narrows the interval of ex that holds every point to a
// single value: each axis gives its least c, and the larger holds both. At the whole distance
// chosen, each axis's ex is then the one that centres the points between the picture's edges.
TObserverEye FittedObserver(const TObserverEye& observer, const std::vector<THVector>& points,
                            double aspect)
{
    if (points.empty())
        return observer;
    const double slope[2] = {FitShare * ObserverHalfSlope * std::max(aspect, 1.0),
                             FitShare * ObserverHalfSlope / std::min(aspect, 1.0)};
    const THMatrix turn = TurnOf(observer);
    constexpr double Huge = std::numeric_limits<double>::max();
    double low[2] = {-Huge, -Huge}, high[2] = {Huge, Huge}; // max of x - s z, min of x + s z
    double nearest = Huge, farthest = -Huge;
    std::vector<THVector> turned;
    turned.reserve(points.size());
    for (const THVector& p : points) {
        const THVector& e = turned.emplace_back(Transform(p, turn));
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::max(low[axis], e.Elements[axis] - slope[axis] * e.Elements[2]);
            high[axis] = std::min(high[axis], e.Elements[axis] + slope[axis] * e.Elements[2]);
        }
        nearest = std::min(nearest, e.Elements[2]);
        farthest = std::max(farthest, e.Elements[2]);
    }
    double back = -Huge;
    for (int axis = 0; axis < 2; ++axis)
        back = std::max(back, (low[axis] - high[axis]) / (2 * slope[axis]));
    // The point looked at lies at the depth of the points' middle, as far from the eye as it
    // must for all of them to fit: a whole distance a little farther only widens the margin.
    const double depth = (nearest + farthest) / 2;
    const std::optional<TInverseFrame> unturn = InverseOf(turn);
    if (!unturn || !std::isfinite(back + depth))
        return observer;
    TObserverEye fitted = observer;
    fitted.Distance = WholeDistance(depth + back);
    const double eyeBack = fitted.Distance - depth;
    double across[2];
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<std::array<double, 2>> seen;
        seen.reserve(turned.size());
        for (const THVector& e : turned) // a point at the eye's own depth lands nowhere
            seen.push_back({e.Elements[axis], std::max(e.Elements[2] + eyeBack, 1e-9)});
        across[axis] = CentringOffset(seen, low[axis] - slope[axis] * eyeBack,
                                      high[axis] + slope[axis] * eyeBack);
    }
    const THVector target = WorldOf(*unturn, across[0], across[1], depth);
    for (int k = 0; k < 3; ++k)
        fitted.Target[k] = target.Elements[k];
    return fitted;
}

TObserverEye FigureFramed(const TFigure* figure, TOutlineMemo& outlines,
                          const TObserverEye& observer, int width, int height,
                          const TSegmentTrace* traced)
{
    if (figure == nullptr)
        return observer;
    const THVector placement = figure->Placement ? *figure->Placement : MakeVector3D(0, 0, 0);
    const auto placed = [&](const THVector& p) {
        return MakeVector3D(p.Elements[0] + placement.Elements[0],
                            p.Elements[1] + placement.Elements[1],
                            p.Elements[2] + placement.Elements[2]);
    };
    const std::shared_ptr<const TFigureOutline> outline = outlines.Of(*figure);
    std::vector<THVector> points;
    points.reserve(outline->Points.size());
    for (const THVector& p : outline->Points)
        points.push_back(placed(p));
    const double aspect = PictureAspect(width, height);
    const TObserverEye framed = FittedObserver(observer, points, aspect);
    const std::vector<THVector> marks = traced ? SegmentMarks(*traced) : std::vector<THVector>{};
    if (marks.empty())
        return framed;

    // The marks' pixels in the figure's frame; where two crowd each other the segment is framed
    // alone, its ends holding every mark between them.
    TSilentCanvas silent(width, height);
    TColor penColor = 0;
    TObserverPen pen(silent, ObserverViewOf(figure, framed, width, height), penColor);
    std::vector<TObserverPen::TLanding> landed;
    for (const THVector& mark : marks)
        if (const auto at = pen.Landing(mark))
            landed.push_back(*at);
    bool crowded = landed.size() < marks.size();
    for (std::size_t i = 0; i < landed.size() && !crowded; ++i)
        for (std::size_t j = 0; j < i && !crowded; ++j)
            crowded = std::hypot(double(landed[i].X) - landed[j].X,
                                 double(landed[i].Row - landed[j].Row)) < MarksApart;
    return crowded ? FittedObserver(observer, {placed(marks[0]), placed(marks[1])}, aspect)
                   : framed;
}

// The depth of the scene's point that lands nearest the pixel, within a tenth of the picture's
// shorter side; else the depth looked at.
double DepthAt(const TObserverEye& observer, int width, int height, double column, double row,
               const std::vector<THVector>& scene)
{
    double depth = observer.Distance;
    if (scene.empty())
        return depth;
    TSilentCanvas silent(width, height);
    TColor penColor = 0;
    TObserverPen pen(silent, ObserverViewOf(nullptr, observer, width, height), penColor);
    double nearest = std::min(width, height) / 10.0;
    for (const THVector& p : scene)
        if (const auto at = pen.Landing(p)) {
            const double apart = std::hypot(at->X - column, double(at->Row) - row);
            if (apart < nearest) {
                nearest = apart;
                depth = at->Depth;
            }
        }
    return depth;
}

TObserverEye ZoomedToward(const TObserverEye& observer, int width, int height, int notches,
                          double column, double row, const std::vector<THVector>& scene)
{
    const TInverseFrame frame = FrameOf(observer, width, height);
    const double d = observer.Distance;
    const int zoomed = ZoomedDistance(observer.Distance, notches, ObserverDistanceRange, 1);
    const double u = AcrossAt(column, width), v = UpAt(row, height);
    const double depth = DepthAt(observer, width, height, column, row, scene);
    // The eye at E, the point under the pixel at P and the point looked at T: the eye comes to
    // E + s (P - E) with s the share that the distance shrinks, along the ray through the pixel,
    // and T comes to T + s (P - T), still the new distance along the line of sight from it.
    TObserverEye moved = MovedBy(observer, WorldOf(frame, 0, 0, d),
                                 WorldOf(frame, u * depth, v * depth, depth), 1 - zoomed / d);
    moved.Distance = zoomed;
    return moved;
}

TObserverEye Panned(const TObserverEye& observer, int width, int height, TPicturePoint from,
                    TPicturePoint to, const std::vector<THVector>& scene)
{
    const TInverseFrame frame = FrameOf(observer, width, height);
    const double z = DepthAt(observer, width, height, from.Column, from.Row, scene);
    const auto under = [&](TPicturePoint at) {
        return WorldOf(frame, AcrossAt(at.Column, width) * z, UpAt(at.Row, height) * z, z);
    };
    // The scene follows the pointer: the eye and the point looked at move the other way.
    return MovedBy(observer, under(to), under(from), 1);
}

} // namespace vexilo
