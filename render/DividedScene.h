#pragma once

#include "Canvas.h"
#include "Division.h"
#include "FigureOutline.h"
#include "FigureTable.h"
#include "ObserverGeometry.h"
#include "ObserverTraceMarks.h"
#include "SceneRendering.h"
#include "SceneValues.h"

#include <string>

namespace vexilo {

struct TDividedOptions {
    double Share = 1;       // of the division: 0 shows the pyramid's frame, 1 the box
    bool Labels = true;     // the faces' names and the words that say what is shown
    TObserverTrace Trace{}; // one segment of the main redraw marked over it all
};

// The box's half side in the units of the view's camera, which looks at its middle, the origin,
// and takes x across, y along the depth and z up, as an eye at azimuth 0 takes the world.
inline constexpr double DividedBoxHalf = 10;

// Where the view's camera starts: in front of the box, a little to the left and above, far
// enough away to see it whole with its words.
TObserverEye DividedCameraStart();

// Clears the canvas and draws the main eye's scene after the perspective division (Division.h),
// as the camera sees it: the box into which the view's pyramid turns, its edges and the names of
// its faces, the front face as the screen's square; inside it what the main view keeps of the
// figure, in the figure's colours; while the share is below 1 the rest of the pyramid up to the
// eye; the traced segment's marks as the Observer View marks them; and, where the options ask
// for them and the picture is large enough to read them, words that say what is shown. The box
// spans the depths of what is seen. The figure's outline is taken from the memo. Returns a note
// for the user, empty when there is nothing to say: a main view that cannot be made shows only
// the box, and the note says why. Errors of the figure pass on, after the rest is drawn.
std::string RenderDividedScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                               TOutlineMemo& outlines, const TSceneValues& values,
                               TViewProjection projection, const TObserverEye& camera,
                               const TDividedOptions& options = {});
// The same for a figure of the list, traced afresh.
std::string RenderDividedScene(TCanvas& canvas, int width, int height, int figureIndex,
                               const TSceneValues& values, TViewProjection projection,
                               const TObserverEye& camera, const TDividedOptions& options = {});

} // namespace vexilo
