/*
 * Joins lines into one run through a pantograph and jumps only where a line starts away from where
 * the pen stands. That place is held either as the address of a kept point or as a copied vector,
 * and each form of Line sets one and clears the other. Markers are worked out as pixels first and
 * then drawn past the pantograph's points.
 */
#include "ObserverPen.h"

#include "VectorArithmetic.h"

namespace vexilo {

TObserverPen::TObserverPen(TCanvas& canvas, const TSceneView& view, TColor& canvasColor)
    : Engine(canvas), CanvasColor(canvasColor)
{
    SetUpPantograph(Engine, view);
}

void TObserverPen::Line(const THVector& from, const THVector& to, TColor color)
{
    if (!StandsOn(from))
        Engine.JumpTo(from);
    Colour(color);
    Engine.DrawTo(to);
    At = to;
    Known = true;
    OnKept = nullptr;
}

void TObserverPen::Line(const THVector& from, TKeptPoint& fromKept, const THVector& to,
                        TKeptPoint& toKept, TColor color)
{
    // Kept points are told apart by address, not by coordinates: with the pen on one kept point, a
    // line from another at the same place still jumps.
    if (OnKept != &fromKept && !StandsOn(from)) {
        if (fromKept.Holds())
            Engine.JumpTo(fromKept);
        else
            Engine.JumpTo(from, fromKept);
    }
    Colour(color);
    if (toKept.Holds())
        Engine.DrawTo(toKept);
    else
        Engine.DrawTo(to, toKept);
    OnKept = &toKept; // not a copy of to, which would wait for its stores to land
    Known = false;
}

bool TObserverPen::StandsOn(const THVector& p) const { return Known && SamePoint(At, p); }

void TObserverPen::DrawsInEyeCoordinates() { Engine.ClearTransform(space3D); }

std::optional<TObserverPen::TLanding> TObserverPen::Landing(const THVector& p)
{
    THVector e;
    Engine.TransformPoint(p, e);
    // The comparison is negated so that a depth that is not a number is refused along with zero
    // and negative ones.
    if (e.Size != 4 || !(e.Elements[2] > 0.0))
        return std::nullopt;
    std::int32_t X, Y;
    Engine.WorldToPixel(e, X, Y);
    return TLanding{X, Y, std::int64_t{Engine.BottomLimit} - Y, Engine.RegionCode(e) == 0,
                    e.Elements[2]};
}

void TObserverPen::Marker(const THVector& p, TColor color)
{
    const std::optional<TLanding> at = Landing(p);
    Known = false;
    if (!at || !at->InView)
        return;
    const std::int32_t X = at->X, Y = at->Y;
    Engine.SetPenColor(CanvasColor = color);
    const std::int32_t s = MarkerHalfSize;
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
    // Skipping the call is right only while all pens on the canvas record their colour through
    // this same reference.
    if (CanvasColor != color)
        Engine.SetPenColor(CanvasColor = color);
}

} // namespace vexilo
