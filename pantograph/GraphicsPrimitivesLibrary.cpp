#include "GraphicsPrimitivesLibrary.h"

#include "ErrorDialog.h"
#include "FloatFormat.h"
#include "PixelArithmetic.h"
#include "StepPoint.h"
#include "VectorArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vexilo {

namespace {

using pixel_arithmetic::Round;
using pixel_arithmetic::SaturatingAdd;
using pixel_arithmetic::SaturatingSubtract;

// Pixels per world unit; the viewport's pixel difference is taken as an integer.
double Scale(std::int32_t lowPixel, std::int32_t highPixel, double low, double high)
{
    const double pixels = static_cast<double>(static_cast<std::int64_t>(highPixel) - lowPixel);
    return CheckFinite(pixels / CheckFinite(high - low));
}

} // namespace

void ReportWindowError(const std::string& heading, double xMin, double xMax, double yMin,
                       double yMax)
{
    const std::string message = heading + "\r" + "xMin =" + FormatFloat00(xMin) + "  " +
                                "xMax =" + FormatFloat00(xMax) + "  " + "\r" + "yMin =" +
                                FormatFloat00(yMin) + "  " + "yMax =" + FormatFloat00(yMax);
    ShowErrorDialog(message);
    throw EGraphicsError("Window/Viewport Error");
}

namespace {

TConversionMemo& ThreadConversionMemo()
{
    thread_local TConversionMemo memo;
    return memo;
}

} // namespace

TPantoGraph::TPantoGraph(TCanvas& canvas) : Canvas(canvas), ConversionMemo(ThreadConversionMemo())
{
    const TRect clip = Canvas.ClipRect();
    RightLimit = SaturatingSubtract(clip.Right, 1);
    BottomLimit = SaturatingSubtract(clip.Bottom, 1);
    EnableClipping(true);
    SetRelativeMode(false);
    ClearTransform(space2D);
    ClearTransform(space3D);
    SelectProjection(projPerspective);
    CoordKind = coordCartesian;
    // Set directly: there is no viewport yet, and SetViewport below derives the scales.
    WindowXMin = 0;
    WindowXMax = 1;
    WindowYMin = 0;
    WindowYMax = 1;
    CentreX = 0.5;
    CentreY = 0.5;
    HalfWidth = 0.5;
    HalfHeight = 0.5;
    SetViewport(0, 1, 0, 1);
    AccumulatedPoint = MakeVector3D(0, 0, 0);
}

// Everything is computed before anything is stored, so a rejected or overflowing window leaves
// the pantograph as it was. Negated tests reject NaN as well.
void TPantoGraph::SetWorldWindow(double xMin, double xMax, double yMin, double yMax)
{
    if (!(xMax > xMin) || !(yMax > yMin))
        ReportWindowError("Window parameter error(s):", xMin, xMax, yMin, yMax);

    const double centreX = CheckFinite((xMax + xMin) * 0.5);
    const double centreY = CheckFinite((yMax + yMin) * 0.5);
    const double halfWidth = CheckFinite(xMax - xMin) * 0.5;
    const double halfHeight = CheckFinite(yMax - yMin) * 0.5;
    const double scaleX = Scale(ViewportLeft, ViewportRight, xMin, xMax);
    const double scaleY = Scale(ViewportBottom, ViewportTop, yMin, yMax);

    WindowXMin = xMin;
    WindowXMax = xMax;
    WindowYMin = yMin;
    WindowYMax = yMax;
    CentreX = centreX;
    CentreY = centreY;
    HalfWidth = halfWidth;
    HalfHeight = halfHeight;
    ScaleX = scaleX;
    ScaleY = scaleY;
    LastPoint = MakeVector2D(WindowXMin, WindowYMin);
    LastInside = true; // the window's corner
    PixelMoveTo(ViewportLeft, ViewportBottom);
}

// The fractions scale the limits (the clip rectangle minus one), not the canvas's size.
void TPantoGraph::SetViewport(double xMin, double xMax, double yMin, double yMax)
{
    if (!(xMin >= 0) || !(xMax <= 1) || !(yMin >= 0) || !(yMax <= 1) || !(xMax > xMin) ||
        !(yMax > yMin))
        ReportWindowError("View parameter error(s):", xMin, xMax, yMin, yMax);

    const std::int32_t left = Round(RightLimit * xMin);
    const std::int32_t right = Round(RightLimit * xMax);
    const std::int32_t bottom = Round(BottomLimit * yMin);
    const std::int32_t top = Round(BottomLimit * yMax);
    const double scaleX = Scale(left, right, WindowXMin, WindowXMax);
    const double scaleY = Scale(bottom, top, WindowYMin, WindowYMax);

    ViewportLeft = left;
    ViewportRight = right;
    ViewportBottom = bottom;
    ViewportTop = top;
    ScaleX = scaleX;
    ScaleY = scaleY;
    LastPoint = MakeVector2D(WindowXMin, WindowYMin);
    LastInside = true; // the window's corner
    PixelMoveTo(ViewportLeft, ViewportBottom);
}

void TPantoGraph::TraceSegments(TSegmentTracer* tracer, bool alsoDraw)
{
    Tracer = tracer;
    DrawsTraced = alsoDraw;
}

void TPantoGraph::LoadTransform(const THMatrix& M)
{
    if (M.Size == 3)
        Transform2D = M;
    else if (M.Size == 4)
        Transform3D = M;
}

// A size tag of 1 marks the transform as absent; the entries stay.
void TPantoGraph::ClearTransform(TSpace space)
{
    if (space == space2D)
        Transform2D.Size = 1;
    else if (space == space3D)
        Transform3D.Size = 1;
}

void TPantoGraph::PixelMoveTo(std::int32_t X, std::int32_t Y)
{
    PenX = X;
    PenY = Y;
    PenRow = SaturatingSubtract(BottomLimit, Y);
}

// The row is flipped for every line, from the pen the engine keeps itself, so drawing done on
// the canvas in between does not move the pantograph's pen.
void TPantoGraph::PixelLineTo(std::int32_t X, std::int32_t Y)
{
    const std::int32_t row = SaturatingSubtract(BottomLimit, Y);
    Canvas.DrawLine(PenX, PenRow, X, row);
    PenX = X;
    PenY = Y;
    PenRow = row;
}

// The per-point steps below are inline helpers of this file, so that JumpTo and DrawTo keep
// their points in registers; the public operations are thin wrappers around them.

// Transform's sums for a 3D point, written out so that they stay in registers: the same products
// added in the same order. Transform starts each sum from 0.0, which changes only the sign of a
// sum that comes out zero, and SnapToZero makes every zero +0.0. A sum that is not finite makes
// the check NaN and goes back to Transform, whose replay raises the error that the first failing
// operation gives.
namespace {

[[gnu::always_inline]] inline void Sums3D(double x, double y, double z, double w, const THMatrix& M,
                                         double& s0, double& s1, double& s2)
{
    const auto& m = M.Elements;
    s0 = ((x * m[0][0] + y * m[1][0]) + z * m[2][0]) + w * m[3][0];
    s1 = ((x * m[0][1] + y * m[1][1]) + z * m[2][1]) + w * m[3][1];
    s2 = ((x * m[0][2] + y * m[1][2]) + z * m[2][2]) + w * m[3][2];
}

// NaN where a sum is not finite.
[[gnu::always_inline]] inline bool AllFinite(double s0, double s1, double s2)
{
    return !std::isnan((s0 - s0) + (s1 - s1) + (s2 - s2));
}

[[gnu::always_inline]] inline TStepPoint Transformed3D(const TStepPoint& P, const THMatrix& M)
{
    double s0, s1, s2;
    Sums3D(P.Elements[0], P.Elements[1], P.Elements[2], P.Elements[3], M, s0, s1, s2);
    if (!AllFinite(s0, s1, s2)) [[unlikely]]
        return StepPointOf(Transform(VectorOf(P), M));
    return TStepPoint{4, {SnapToZero(s0), SnapToZero(s1), SnapToZero(s2), 1.0}};
}

// Whether RegionCode gives 0, NaN included, without working out the bits.
[[gnu::always_inline]] inline bool Inside(const TStepPoint& P, double xMin, double xMax,
                                          double yMin, double yMax)
{
    const double x = P.Elements[0], y = P.Elements[1];
    if (P.Size == 4) {
        const double z = P.Elements[2];
        return !(std::abs(x) > z) && !(std::abs(y) > z);
    }
    if (P.Size == 3)
        return !(x < xMin) && !(x > xMax) && !(y < yMin) && !(y > yMax);
    return true;
}

} // namespace

[[gnu::always_inline]] inline TStepPoint TPantoGraph::Transformed(const TStepPoint& P) const
{
    if (P.Size == 4 && Transform3D.Size == 4)
        return Transformed3D(P, Transform3D);
    if (P.Size == 3 && Transform2D.Size == 3)
        return StepPointOf(Transform(VectorOf(P), Transform2D));
    return P;
}

// The coordinate conversion, the step between relative mode and the transform: a cartesian
// point is its own world point.
[[gnu::always_inline]] inline TStepPoint TPantoGraph::Converted(const TStepPoint& P) const
{
    if (CoordKind == coordCartesian)
        return P;
    return StepPointOf(CoordsToCartesian(CoordKind, VectorOf(P), ConversionMemo));
}

// Perspective maps x/z = -1 and 1 onto the window's left and right edges (y likewise), so the
// pyramid |x| <= z, |y| <= z fills the window.
[[gnu::always_inline]] inline void TPantoGraph::Projected(const TStepPoint& P, double& U,
                                                          double& V) const
{
    const double x = P.Elements[0], y = P.Elements[1], z = P.Elements[2];
    switch (Projection) {
    case projOrthoXY:
        U = x;
        V = y;
        break;
    case projOrthoXZ:
        U = x;
        V = z;
        break;
    case projOrthoYZ:
        U = y;
        V = z;
        break;
    case projPerspective:
    default:
        if (SnapToZero(z) == 0.0) { // at the eye's depth: no direction to divide out
            U = CentreX;
            V = CentreY;
        } else {
            U = CheckFinite(HalfWidth * x / z + CentreX);
            V = CheckFinite(HalfHeight * y / z + CentreY);
        }
        break;
    }
}

// Where a point lies on the screen, in the world window's units: a 2D point as it is.
[[gnu::always_inline]] inline void TPantoGraph::ScreenPoint(const TStepPoint& P, double& U,
                                                            double& V) const
{
    U = P.Elements[0];
    V = P.Elements[1];
    if (P.Size == 4)
        Projected(P, U, V);
}

// The viewport edge is added after rounding. Far-off points saturate at the 32-bit range.
[[gnu::always_inline]] inline void TPantoGraph::PixelOf(const TStepPoint& P, std::int32_t& X,
                                                        std::int32_t& Y) const
{
    double u, v;
    ScreenPoint(P, u, v);
    X = SaturatingAdd(Round((u - WindowXMin) * ScaleX), ViewportLeft);
    Y = SaturatingAdd(Round((v - WindowYMin) * ScaleY), ViewportBottom);
}

// Nothing is stored until every step that can fail has passed, so an error leaves the
// accumulated point, the last point and the pen as they were.
[[gnu::always_inline]] inline void TPantoGraph::JumpToTransformed(
    const TStepPoint& W, bool inside, TPixelMemo& pixel, const TStepPoint* given)
{
    if (!pixel.Known) {
        PixelOf(W, pixel.X, pixel.Y);
        pixel.Known = true;
    }
    const std::int32_t X = pixel.X, Y = pixel.Y;
    if (given != nullptr && RelativeMode)
        AccumulatedPoint = VectorOf(*given);
    LastPoint = VectorOf(W);
    LastInside = inside;
    if (!Clipping ||
        (ViewportLeft <= X && X <= ViewportRight && ViewportBottom <= Y && Y <= ViewportTop))
        PixelMoveTo(X, Y);
}

// The pen moves of a segment that needs clipping, worked out before anything is stored.
[[gnu::always_inline]] inline TPantoGraph::TClippedMoves
TPantoGraph::ClippedMoves(const TStepPoint& W) const
{
    TClippedMoves moves;
    THVector A = LastPoint;
    THVector B = VectorOf(W);
    ClipSegment(A, B, moves.Draw, Tracer); // Tracer is null unless someone traces
    if (moves.Draw) {
        // A start moved by clipping means the pen is not on it: LastPoint lay outside.
        moves.MoveFirst = !SamePoint(A, LastPoint);
        if (moves.MoveFirst)
            PixelOf(StepPointOf(A), moves.StartX, moves.StartY);
        PixelOf(StepPointOf(B), moves.EndX, moves.EndY);
        moves.Start = A;
        moves.End = B;
    }
    return moves;
}

// The line itself, clipped where it must be, and what it handed to the canvas.
[[gnu::always_inline]] inline TPantoGraph::TClippedMoves
TPantoGraph::DrawSegment(const TStepPoint& W, bool inside, TPixelMemo& pixel,
                         const TStepPoint* given)
{
    // A segment inside as it stands skips ClipSegment, which would hand both ends back unchanged.
    if (!Clipping ||
        (inside && LastInside)) [[likely]] {
        if (!pixel.Known) {
            PixelOf(W, pixel.X, pixel.Y);
            pixel.Known = true;
        }
        if (given != nullptr && RelativeMode)
            AccumulatedPoint = VectorOf(*given);
        TClippedMoves moves;
        moves.Start = LastPoint;
        moves.End = VectorOf(W);
        PixelLineTo(pixel.X, pixel.Y);
        LastPoint = VectorOf(W);
        LastInside = inside;
        return moves;
    }
    const TClippedMoves moves = ClippedMoves(W);
    if (given != nullptr && RelativeMode)
        AccumulatedPoint = VectorOf(*given);
    if (moves.MoveFirst)
        PixelMoveTo(moves.StartX, moves.StartY);
    if (moves.Draw)
        PixelLineTo(moves.EndX, moves.EndY);
    LastPoint = VectorOf(W);
    LastInside = inside;
    return moves;
}

// The same line as DrawSegment draws, reporting each stage as the engine passes it.
[[gnu::always_inline]] inline void TPantoGraph::TracedDrawTo(
    const TStepPoint& W, bool inside, TPixelMemo& pixel, const TStepPoint* given)
{
    Tracer->Segment(LastPoint, VectorOf(W));
    if (!DrawsTraced) {
        if (given != nullptr && RelativeMode)
            AccumulatedPoint = VectorOf(*given);
        LastPoint = VectorOf(W);
        LastInside = inside;
        return;
    }
    const std::int32_t penX = PenX, penRow = PenRow;
    const TClippedMoves moves = DrawSegment(W, inside, pixel, given);
    if (!moves.Draw)
        return;
    TDrawnLine line{};
    ScreenPoint(StepPointOf(moves.Start), line.U0, line.V0);
    ScreenPoint(StepPointOf(moves.End), line.U1, line.V1);
    line.X0 = moves.MoveFirst ? moves.StartX : penX;
    line.Y0 = moves.MoveFirst ? SaturatingSubtract(BottomLimit, moves.StartY) : penRow;
    line.X1 = PenX;
    line.Y1 = PenRow;
    Tracer->Drawn(line);
}

[[gnu::always_inline]] inline void TPantoGraph::DrawToTransformed(
    const TStepPoint& W, bool inside, TPixelMemo& pixel, const TStepPoint* given)
{
    if (Tracer != nullptr) [[unlikely]] {
        TracedDrawTo(W, inside, pixel, given);
        return;
    }
    DrawSegment(W, inside, pixel, given);
}

// A given point's offset, conversion, transform and inside test, then the jump or the line. The
// sum of a relative offset is stored only once the whole step has succeeded.
template <bool Draws>
void TPantoGraph::StepToNumbers(std::uint8_t size, double e0, double e1, double e2, double e3,
                                TKeptPoint* kept)
{
    if (size != 3 && size != 4)
        return;
    TStepPoint given{size, {e0, e1, e2, e3}};
    if (RelativeMode)
        given = StepPointOf(VectorAdd(AccumulatedPoint, VectorOf(given)));
    // Not const: GCC keeps a const record that an inlined call fills in memory, not registers.
    TStepPoint world = Converted(given);
    TStepPoint W = Transformed(world);
    TPixelMemo pixel;
    const bool inside = Inside(W, WindowXMin, WindowXMax, WindowYMin, WindowYMax);
    if (Tracer != nullptr) [[unlikely]]
        Tracer->PointGiven(VectorOf(world), kept);
    if constexpr (Draws)
        DrawToTransformed(W, inside, pixel, &given);
    else
        JumpToTransformed(W, inside, pixel, &given);
    if (kept != nullptr) // once the jump or the line has worked out the pixel
        *kept = {VectorOf(W), inside, pixel};
}

template void TPantoGraph::StepToNumbers<false>(std::uint8_t, double, double, double, double,
                                                TKeptPoint*);
template void TPantoGraph::StepToNumbers<true>(std::uint8_t, double, double, double, double,
                                               TKeptPoint*);

void TPantoGraph::JumpTo(TKeptPoint& P)
{
    if (P.Point.Size != 3 && P.Point.Size != 4)
        return;
    if (Tracer != nullptr) [[unlikely]]
        Tracer->KeptPointGiven(P);
    JumpToTransformed(StepPointOf(P.Point), P.Inside, P.Pixel, nullptr);
}

void TPantoGraph::DrawTo(TKeptPoint& P)
{
    if (P.Point.Size != 3 && P.Point.Size != 4)
        return;
    if (Tracer != nullptr) [[unlikely]]
        Tracer->KeptPointGiven(P);
    DrawToTransformed(StepPointOf(P.Point), P.Inside, P.Pixel, nullptr);
}

// Transform only ever sees a matrix of the point's own size, so its size error cannot arise.
void TPantoGraph::TransformPoint(const THVector& P, THVector& Q) const
{
    if (P.Size == 1)
        Q.Size = 1;
    else if (P.Size == 3 || P.Size == 4)
        Q = VectorOf(Transformed(StepPointOf(P)));
}

// Every component of P is read before Q is written, so Q may be P.
void TPantoGraph::ProjectPoint(const THVector& P, THVector& Q) const
{
    if (P.Size != 4) {
        Q.Size = 1;
        return;
    }
    double u, v;
    Projected(StepPointOf(P), u, v);
    Q.Size = 3;
    Q.Elements[0] = u;
    Q.Elements[1] = v;
    Q.Elements[2] = 1.0;
}

void TPantoGraph::WorldToPixel(const THVector& P, std::int32_t& X, std::int32_t& Y) const
{
    PixelOf(StepPointOf(P), X, Y);
}

} // namespace vexilo
