#pragma once

#include "Canvas.h"
#include "FigureTable.h"
#include "GraphicsMathLibrary.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SceneValues.h"

#include <cstdint>

namespace vexilo {

// How the eye's view is laid onto the picture: through the eye, or along the line of sight.
// Both turn the picture alike and show the plane through the world origin square to the line of
// sight at one size, so switching keeps the figure's middle where it was.
enum TViewProjection : std::uint8_t { viewPerspective, viewParallel };

// What the scene sets up in the pantograph before the figure calls.
struct TSceneView {
    THMatrix Transform; // what the pantograph is loaded with
    TWorldWindow Window;
    TViewProjection Projection;
    // World points to eye coordinates with their depth: the figure's placement, then the viewing
    // matrix. The same as Transform in perspective; the parallel Transform flattens it.
    THMatrix EyeFrame;
    double OriginDepth; // where the world origin lies along the line of sight
};

// The viewing matrix of the five values, after the figure's placement where it has one, and the
// figure's world window (the unit window for no figure). In parallel, x and y are divided by the
// depth of the world origin and z becomes 1, so that the engine's clipping against |x|, |y| <= z
// cuts along the sides of a box, and the orthographic projection shows the window -1 to 1.
// Errors of the arithmetic pass on; the parallel view of an eye at the origin raises Exception.
TSceneView SceneViewOf(const TFigure* figure, const TSceneValues& values,
                       TViewProjection projection = viewPerspective);

// Sets a pantograph up to draw a scene: the whole canvas, the view's window and transform, and
// clipping on. Rendering and the pipeline readout share it, so the readout always maps as the
// picture does.
void SetUpPantograph(TPantoGraph& pantograph, const TSceneView& view);

// Clears the canvas to white and draws the figure with a pantograph of its own that lives only
// for this call. No figure (nullptr, or an index outside the list) draws nothing. Errors pass
// through unchanged; the lines drawn before an error stay on the canvas. A tracer, when given,
// is told of every segment as it is drawn.
TSceneView RenderScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                       const TSceneValues& values, TViewProjection projection = viewPerspective,
                       TSegmentTracer* tracer = nullptr);
TSceneView RenderScene(TCanvas& canvas, int width, int height, int figureIndex,
                       const TSceneValues& values, TViewProjection projection = viewPerspective);

} // namespace vexilo
