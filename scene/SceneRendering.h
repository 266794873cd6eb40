#pragma once

#include "Canvas.h"
#include "FigureTable.h"
#include "GraphicsMathLibrary.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SceneValues.h"

namespace vexilo {

// What the scene sets up in the pantograph before the figure calls.
struct TSceneView {
    THMatrix Transform;
    TWorldWindow Window;
};

// The viewing matrix of the five values, after the figure's placement where it has one, and the
// figure's world window (the unit window for no figure). Errors of the arithmetic pass on.
TSceneView SceneViewOf(const TFigure* figure, const TSceneValues& values);

// Sets a pantograph up to draw a scene: the whole canvas, the view's window and transform, and
// clipping on. Rendering and the pipeline readout share it, so the readout always maps as the
// picture does.
void SetUpPantograph(TPantoGraph& pantograph, const TSceneView& view);

// Clears the canvas to white and draws the figure with a pantograph of its own that lives only
// for this call. No figure (nullptr, or an index outside the list) draws nothing. Errors pass
// through unchanged; the lines drawn before an error stay on the canvas.
TSceneView RenderScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                       const TSceneValues& values);
TSceneView RenderScene(TCanvas& canvas, int width, int height, int figureIndex,
                       const TSceneValues& values);

} // namespace vexilo
