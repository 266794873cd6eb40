#pragma once

#include "FigureOutline.h"
#include "FigureTable.h"
#include "GraphicsMathLibrary.h"
#include "ObserverGeometry.h"
#include "SegmentTrace.h"

#include <vector>

namespace vexilo {

// How the observer's camera moves within its picture of width x height pixels. Each move keeps
// the observer's azimuth and elevation and changes only the point it looks at and its distance,
// which stays a whole number within its range.

// The observer turned as given, looking at the points (in the scene's coordinates) from as
// close as it may while each lies inside the middle nine tenths of a picture whose width is
// aspect times its height. None moves it where there are no points.
TObserverEye FittedObserver(const TObserverEye& observer, const std::vector<THVector>& points,
                            double aspect);

// The observer fitted to the figure's outline in a picture of width x height, the figure placed;
// unmoved where the figure has no points. A traced segment's marks (its ends and the end of
// each round of clipping) lie on the figure's segments, so inside it too; where they would
// stand closer together than a marker can be told apart, the segment alone is fitted. The
// outline is taken from the memo.
TObserverEye FigureFramed(const TFigure* figure, TOutlineMemo& outlines,
                          const TObserverEye& observer, int width, int height,
                          const TSegmentTrace* traced = nullptr);

// The observer after a run of wheel notches (above 0: closer) toward the pixel at column, row
// (rows downward), its eye coming nearer to what lies under the pixel by the share that its
// distance shrinks: at the depth of the scene's point (of those given, in the scene's
// coordinates) that lands nearest the pixel, within a tenth of the picture's shorter side, or
// else at the depth looked at. That stays under the pixel, and the eye never passes it.
TObserverEye ZoomedToward(const TObserverEye& observer, int width, int height, int notches,
                          double column, double row,
                          const std::vector<THVector>& scene = {});

// A pixel's place on the picture, rows downward.
struct TPicturePoint {
    double Column, Row;
};

// The observer moved across its line of sight so that the scene follows a drag from one pixel
// to another: what lies under the first, at the depth of the scene's point nearest it as the
// wheel finds it, comes under the second.
TObserverEye Panned(const TObserverEye& observer, int width, int height, TPicturePoint from,
                    TPicturePoint to, const std::vector<THVector>& scene = {});

} // namespace vexilo
