#pragma once

#include "FigureOutline.h"
#include "FigureTable.h"
#include "GraphicsMathLibrary.h"
#include "SceneRendering.h"
#include "SceneValueRanges.h"
#include "SceneValues.h"

#include <vector>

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
// How far across the observer sees, over how far ahead, at the middle of each edge of the
// shorter side of its picture: a field of view of 53 degrees.
inline constexpr double ObserverHalfSlope = 0.5;
int ClampedObserverDistance(long long distance);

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

// The shape of the observer's picture of width x height pixels: its width over its height, as
// the pantograph spans them (one less than the canvas's size).
double PictureAspect(int width, int height);

// The observer's own view for a canvas of width x height pixels: the placement and the
// observer's viewing matrix, its screen of the canvas's shape so that nothing is stretched, and
// the unit window. A pixel's column c and row r (downward) are where x / z = 2 c / (width - 1) - 1
// and y / z = 1 - 2 r / (height - 1) in the view's eye coordinates.
TSceneView ObserverViewOf(const TFigure* figure, const TObserverEye& observer, int width,
                          int height);

// Every point of the scene in its coordinates (the figure placed): the figure's outline, then,
// where the main view can be made, its eye, its screen's corners and the starts of its edges.
// The outline is taken from the memo; an error that cut it short is raised.
std::vector<THVector> ScenePoints(const TFigure* figure, TOutlineMemo& outlines,
                                  const TSceneValues& values, TViewProjection projection);

// Where the observer starts: from beside the main eye, a quarter turn round and a little above,
// looking at the figure, the eye and the screen from just far enough away that they all fit
// into the middle of its picture, as FittedObserver fits them into a square. The figure's
// outline is taken from the memo.
TObserverEye ObserverStart(const TFigure* figure, TOutlineMemo& outlines,
                           const TSceneValues& values, TViewProjection projection);
TObserverEye ObserverStart(int figureIndex, const TSceneValues& values,
                           TViewProjection projection);

} // namespace vexilo
