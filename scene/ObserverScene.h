#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "FigureTable.h"
#include "GraphicsMathLibrary.h"
#include "SceneRendering.h"
#include "SceneValueRanges.h"
#include "SceneValues.h"

#include <string>

namespace vexilo {

// A second eye that looks at the main eye's scene from outside. Like the main eye it stands at
// an azimuth and an elevation in degrees and a distance from the point it looks at, which is
// given in the scene's coordinates (after the figure's placement): the origin, unless it starts
// at the middle of the scene.
struct TObserverEye {
    int Azimuth;
    int Elevation;
    int Distance;
    double Target[3] = {0, 0, 0};
    bool operator==(const TObserverEye&) const = default;
};

inline constexpr TValueRange ObserverDistanceRange{2, 4000};
int ClampedObserverDistance(long long distance);

// The colours of what the observer sees besides the figure.
inline constexpr TColor clClippedAway = 0xC0C0C0; // light grey: what the main view cuts off
inline constexpr TColor clEyeMarker = 0x000000;
inline constexpr TColor clLineOfSight = 0x404040;
inline constexpr TColor clViewEdge = 0x0080FF;    // orange: the pyramid's (or box's) edges
inline constexpr TColor clScreenEdge = 0x804000;  // dark blue: the screen's border
inline constexpr TColor clAxisX = 0x0000C0;
inline constexpr TColor clAxisY = 0x00A000;
inline constexpr TColor clAxisZ = 0xC00000;

// The main eye's view in world coordinates (the figure's own, as it issues its points). The
// screen is W x W at distance D across the line of sight. Its corners and the starts of the
// view's four edges run right-top, left-top, left-bottom, right-bottom as the eye sees them. In
// perspective the edges start at the eye; in parallel they start in the eye's plane and run
// along the line of sight, and the screen is the box's cross-section, W x W scaled from D to
// the origin's depth.
struct TEyeGeometry {
    THVector Eye;
    THVector ScreenCentre;
    THVector ScreenCorners[4];
    THVector EdgeStarts[4];
    THVector ScreenRight; // from the centre to the middle of the right edge
    THVector ScreenUp;    // from the centre to the middle of the upper edge
};

// Raises EMatrixError when the view's frame has no inverse (a screen at the eye).
TEyeGeometry EyeGeometryOf(const TSceneView& view, const TSceneValues& values);

// Where the observer's eye stands in world coordinates.
THVector ObserverEyePosition(const TFigure* figure, const TObserverEye& observer);

// The observer's own view for a canvas of width x height pixels: the placement and the
// observer's viewing matrix, a window of the canvas's shape so that nothing is stretched.
TSceneView ObserverViewOf(const TFigure* figure, const TObserverEye& observer, int width,
                          int height);

// Where the observer starts: looking at the middle of the scene from beside the main eye, a
// quarter turn round and a little above, far enough away that the figure, the eye and the
// screen fit into its picture.
TObserverEye ObserverStart(const TFigure* figure, const TSceneValues& values,
                           TViewProjection projection);
TObserverEye ObserverStart(int figureIndex, const TSceneValues& values,
                           TViewProjection projection);

struct TObserverOptions {
    bool PictureOnScreen = true; // the main picture's lines drawn on the screen
};

// Clears the canvas and draws the observer's view of the main eye's scene: the figure, coloured
// where the main view shows it and grey where it cuts it away, the world's axes, the screen
// with the main picture on it, the view's edges, the line of sight and the eye. Returns a note
// for the user, empty when there is nothing to say: a main view that cannot be made leaves the
// figure alone, in its own colours, and the note says why. Errors of the observer's own view
// pass on.
std::string RenderObserverScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                                const TSceneValues& values, TViewProjection projection,
                                const TObserverEye& observer, const TObserverOptions& options = {});
std::string RenderObserverScene(TCanvas& canvas, int width, int height, int figureIndex,
                                const TSceneValues& values, TViewProjection projection,
                                const TObserverEye& observer, const TObserverOptions& options = {});

} // namespace vexilo
