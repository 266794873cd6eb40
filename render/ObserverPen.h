#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SceneRendering.h"

#include <cstdint>
#include <optional>

namespace vexilo {

// A pantograph of the observer's picture that draws from point to point and remembers where it
// stands, so that a polyline is drawn without a jump before every piece. The pens of
// one picture share its canvas, and with it the colour of its pen: a pen sets the colour only
// where the canvas's differs.
class TObserverPen {
public:
    TObserverPen(TCanvas& canvas, const TSceneView& view, TColor& canvasColor);

    void Line(const THVector& from, const THVector& to, TColor color);
    // A line between points that come back: what the engine works out of each is kept with it,
    // so that the next line to or from it costs neither transform nor pixel again.
    void Line(const THVector& from, TKeptPoint& fromKept, const THVector& to, TKeptPoint& toKept,
              TColor color);

    // The pen takes its points as they are, without the view's transform.
    void DrawsInEyeCoordinates();

    // A square of pixels round the point, where the point lies in front and inside the view.
    void Marker(const THVector& p, TColor color);
    static constexpr std::int32_t MarkerHalfSize = 3; // pixels

    // Where a point in front of the pen's eye lands on the canvas, rows counted downward, and
    // whether it lies inside the view; none for a point beside or behind the eye.
    struct TLanding {
        std::int32_t X, Y; // the engine's pixel, rows counted upward
        std::int64_t Row;
        bool InView;
        double Depth; // how far ahead of the pen's eye
    };
    std::optional<TLanding> Landing(const THVector& p);

private:
    bool StandsOn(const THVector& p) const;
    void Colour(TColor color);

    TPantoGraph Engine;
    TColor& CanvasColor;
    // Where the pen stands: on a kept point, or else on At where Known.
    const TKeptPoint* OnKept = nullptr;
    THVector At{};
    bool Known = false;
};

} // namespace vexilo
