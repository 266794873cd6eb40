#pragma once

#include "Canvas.h"
#include "FigureOutline.h"
#include "FigureTable.h"
#include "ObserverGeometry.h"
#include "ObserverPainter.h"
#include "ObserverTraceMarks.h"
#include "SceneRendering.h"
#include "SceneValues.h"

#include <string>

namespace vexilo {

struct TObserverOptions {
    bool PictureOnScreen = true; // the main picture's lines drawn on the screen
    bool Labels = true;          // words naming the eye, the screen, the line of sight, a legend
    TObserverTrace Trace{};      // one segment of the main redraw marked over it all
};

// Clears the canvas and draws the observer's view of the main eye's scene: the figure, coloured
// where the main view shows it and grey where it cuts it away, the world's axes, the screen
// with the main picture on it, the view's edges, the line of sight and the eye; last, where the
// options ask for them, the words that name these (ObserverLabels). The figure's outline is
// taken from the memo. Returns a note for the user, empty when there is nothing to say: a main
// view that cannot be made leaves the figure alone, in its own colours, and the note says why.
// Errors of the observer's own view pass on.
std::string RenderObserverScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                                TOutlineMemo& outlines, const TSceneValues& values,
                                TViewProjection projection, const TObserverEye& observer,
                                const TObserverOptions& options = {});
// The same for a figure of the list, traced afresh.
std::string RenderObserverScene(TCanvas& canvas, int width, int height, int figureIndex,
                                const TSceneValues& values, TViewProjection projection,
                                const TObserverEye& observer, const TObserverOptions& options = {});

} // namespace vexilo
