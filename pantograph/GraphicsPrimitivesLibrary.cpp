#include "GraphicsPrimitivesLibrary.h"

#include "ErrorDialog.h"
#include "FloatFormat.h"
#include "PixelArithmetic.h"
#include "VectorArithmetic.h"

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

TPantoGraph::TPantoGraph(TCanvas& canvas) : Canvas(canvas)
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

// A point's way to the pixel, one stage after the other: the relative offset and the coordinate
// kind, the stored transform, the region code, then the jump or the line. A kept point has passed
// the first three already, and relative mode does not apply to it. W, the step's record of the
// point, is built here and handed on by value; the pen's state changes only in Arrive. The sum
// of a relative offset is stored only once the whole step has succeeded.
void TPantoGraph::Given(const THVector* P, bool draws, TKeptPoint* kept)
{
    TKeptPoint W;
    THVector sum;
    if (P != nullptr) {
        if (P->Size != 3 && P->Size != 4)
            return;
        THVector converted;
        const THVector& given = RelativeMode ? (sum = VectorAdd(AccumulatedPoint, *P)) : *P;
        const THVector& world =
            CoordKind == coordCartesian ? given : (converted = CoordsToCartesian(CoordKind, given));
        W = {Transformed(world), false, {}};
        W.Inside = RegionCode(W.Point) == 0;
        if (Tracer != nullptr)
            Tracer->PointGiven(world, kept);
    } else {
        if (kept->Point.Size != 3 && kept->Point.Size != 4)
            return;
        W = *kept;
        if (Tracer != nullptr)
            Tracer->KeptPointGiven(*kept);
    }
    if (draws)
        Line(W);
    else
        Jump(W);
    if (P == nullptr)
        kept->Pixel = W.Pixel; // all that a kept point can gain
    else if (kept != nullptr)
        *kept = W;
    if (P != nullptr && RelativeMode)
        AccumulatedPoint = sum;
}

// Transform only ever sees a matrix of the point's own size, so its size error cannot arise.
inline THVector TPantoGraph::Transformed(const THVector& P) const
{
    if (P.Size == 3 && Transform2D.Size == 3)
        return Transform(P, Transform2D);
    if (P.Size == 4 && Transform3D.Size == 4)
        return Transform(P, Transform3D);
    return P;
}

void TPantoGraph::TransformPoint(const THVector& P, THVector& Q) const
{
    if (P.Size == 1)
        Q.Size = 1;
    else if (P.Size == 3 || P.Size == 4)
        Q = Transformed(P);
}

// With clipping on, the pen moves only to a pixel in the viewport, its edges included.
inline void TPantoGraph::Jump(TKeptPoint& W)
{
    const auto [X, Y] = PixelOf(W);
    const bool moves = !Clipping || (ViewportLeft <= X && X <= ViewportRight &&
                                     ViewportBottom <= Y && Y <= ViewportTop);
    Arrive(W, {moves, false, {X, Y}, {}});
}

// A segment whose two ends are coded 0 is drawn as it stands; only one that is not goes through
// ClipSegment.
inline void TPantoGraph::Line(TKeptPoint& W)
{
    if (Tracer != nullptr) {
        Tracer->Segment(LastPoint, THVector(W.Point));
        if (!DrawsTraced) {
            Arrive(W, {});
            return;
        }
    }
    if (Clipping && !(LastInside && W.Inside)) {
        ClippedLine(THVector(W.Point), W.Inside);
        return;
    }
    const TPenMoves moves{false, true, {}, PixelOf(W)};
    if (Tracer == nullptr) {
        Arrive(W, moves);
        return;
    }
    const TDrawnLine drawn = Drawn(LastPoint, THVector(W.Point), moves);
    Arrive(W, moves);
    Tracer->Drawn(drawn);
}

// A start that clipping moved means the pen is not on it: LastPoint lay outside.
void TPantoGraph::ClippedLine(const THVector& end, bool inside)
{
    THVector A = LastPoint, B = end;
    TPenMoves moves;
    ClipSegment(A, B, moves.Draws, Tracer);
    if (moves.Draws) {
        moves.Moves = !SamePoint(A, LastPoint);
        if (moves.Moves)
            moves.Move = PixelOf(A);
        moves.Line = PixelOf(B);
    }
    const TKeptPoint W{end, inside, {}};
    if (Tracer == nullptr || !moves.Draws) {
        Arrive(W, moves);
        return;
    }
    const TDrawnLine drawn = Drawn(A, B, moves);
    Arrive(W, moves);
    Tracer->Drawn(drawn);
}

// Where a point lies on the screen, in the world window's units: a 2D point as it is, a 3D one
// projected. Perspective maps x/z = -1 and 1 onto the window's left and right edges (y likewise),
// so the pyramid |x| <= z, |y| <= z fills the window.
inline THVector TPantoGraph::OnScreen(const THVector& P) const
{
    if (P.Size != 4)
        return MakeVector2D(P.Elements[0], P.Elements[1]);
    const double x = P.Elements[0], y = P.Elements[1], z = P.Elements[2];
    switch (Projection) {
    case projOrthoXY: return MakeVector2D(x, y);
    case projOrthoXZ: return MakeVector2D(x, z);
    case projOrthoYZ: return MakeVector2D(y, z);
    case projPerspective:
    default:
        if (SnapToZero(z) == 0.0) // at the eye's depth: no direction to divide out
            return MakeVector2D(CentreX, CentreY);
        const double u = CheckFinite(HalfWidth * x / z + CentreX); // checked before v
        const double v = CheckFinite(HalfHeight * y / z + CentreY);
        return MakeVector2D(u, v);
    }
}

// Every component of P is read before Q is written, so Q may be P; Q's fourth stays its own.
void TPantoGraph::ProjectPoint(const THVector& P, THVector& Q) const
{
    if (P.Size != 4) {
        Q.Size = 1;
        return;
    }
    const double fourth = Q.Elements[3];
    Q = OnScreen(P);
    Q.Elements[3] = fourth;
}

// The viewport edge is added after rounding. Far-off points saturate at the 32-bit range.
inline TPixelPoint TPantoGraph::PixelOf(const THVector& P) const
{
    const THVector S = OnScreen(P);
    return {SaturatingAdd(Round((S.Elements[0] - WindowXMin) * ScaleX), ViewportLeft),
            SaturatingAdd(Round((S.Elements[1] - WindowYMin) * ScaleY), ViewportBottom)};
}

void TPantoGraph::WorldToPixel(const THVector& P, std::int32_t& X, std::int32_t& Y) const
{
    const TPixelPoint pixel = PixelOf(P);
    X = pixel.X;
    Y = pixel.Y;
}

// A kept point's pixel is worked out once.
inline TPixelPoint TPantoGraph::PixelOf(TKeptPoint& W) const
{
    if (W.Pixel.Known)
        return {W.Pixel.X, W.Pixel.Y};
    const TPixelPoint pixel = PixelOf(W.Point);
    W.Pixel = {true, pixel.X, pixel.Y};
    return pixel;
}

// The one place where a step stores what it reached; everything that can fail has passed.
inline void TPantoGraph::Arrive(const TKeptPoint& W, const TPenMoves& moves)
{
    if (moves.Moves)
        PixelMoveTo(moves.Move.X, moves.Move.Y);
    if (moves.Draws)
        PixelLineTo(moves.Line.X, moves.Line.Y);
    LastPoint = W.Point;
    LastInside = W.Inside;
}

void TPantoGraph::PixelMoveTo(std::int32_t X, std::int32_t Y)
{
    PenX = X;
    PenY = Y;
}

// The row is flipped for every line, from the pen the engine keeps itself, so drawing done on
// the canvas in between does not move the pantograph's pen.
void TPantoGraph::PixelLineTo(std::int32_t X, std::int32_t Y)
{
    Canvas.DrawLine(PenX, SaturatingSubtract(BottomLimit, PenY), X,
                    SaturatingSubtract(BottomLimit, Y));
    PenX = X;
    PenY = Y;
}

// What the tracer is told of a line: its ends on the screen and on the canvas, rows downward.
TDrawnLine TPantoGraph::Drawn(const THVector& A, const THVector& B,
                              const TPenMoves& moves) const
{
    const THVector start = OnScreen(A), end = OnScreen(B);
    const TPixelPoint from = moves.Moves ? moves.Move : TPixelPoint{PenX, PenY};
    return {start.Elements[0], start.Elements[1], end.Elements[0], end.Elements[1], from.X,
            SaturatingSubtract(BottomLimit, from.Y), moves.Line.X,
            SaturatingSubtract(BottomLimit, moves.Line.Y)};
}

} // namespace vexilo
