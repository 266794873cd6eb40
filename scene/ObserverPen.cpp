/*
 * Draws coloured world-space lines and point markers through a pantograph set up once for a view.
 * Pens on one canvas share the caller's record of its current colour, which must outlive them and
 * stay in step with the canvas.
 */
#include "ObserverPen.h"

namespace vexilo {

namespace {

constexpr std::int32_t MarkerHalfSize = 3; // pixels

} // namespace

TObserverPen::TObserverPen(TCanvas& canvas, const TSceneView& view, TColor& canvasColor)
    : Engine(canvas), CanvasColor(canvasColor)
{
    SetUpPantograph(Engine, view);
}

void TObserverPen::Line(const THVector& from, const THVector& to, TColor color)
{
    Engine.JumpTo(from);
    Colour(color);
    Engine.DrawTo(to);
}

void TObserverPen::Line(const THVector& from, TKeptPoint& fromKept, const THVector& to,
                        TKeptPoint& toKept, TColor color)
{
    // Once filled, the kept point is used and from is no longer read, so it must belong to the
    // same point under the same view and transform.
    if (fromKept.Holds())
        Engine.JumpTo(fromKept);
    else
        Engine.JumpTo(from, fromKept);
    Colour(color);
    if (toKept.Holds())
        Engine.DrawTo(toKept);
    else
        Engine.DrawTo(to, toKept);
}

void TObserverPen::DrawsInEyeCoordinates() { Engine.ClearTransform(space3D); }

void TObserverPen::Marker(const THVector& p, TColor color)
{
    THVector e;
    Engine.TransformPoint(p, e);
    // Written as a negation, the depth test also turns away NaN.
    if (e.Size != 4 || Engine.RegionCode(e) != 0 || !(e.Elements[2] > 0.0))
        return;
    std::int32_t X, Y;
    Engine.WorldToPixel(e, X, Y);
    Engine.SetPenColor(CanvasColor = color);
    const std::int32_t s = MarkerHalfSize;
    // With X = 10 the sides lie at 7 and 13, whatever the point's depth.
    Engine.PixelMoveTo(X - s, Y - s);
    Engine.PixelLineTo(X + s, Y - s);
    Engine.PixelLineTo(X + s, Y + s);
    Engine.PixelLineTo(X - s, Y + s);
    Engine.PixelLineTo(X - s, Y - s);
    Engine.PixelMoveTo(X, Y);
    Engine.PixelLineTo(X, Y);
}

void TObserverPen::Colour(TColor color)
{
    if (CanvasColor != color)
        Engine.SetPenColor(CanvasColor = color);
}

} // namespace vexilo
