#pragma once

#include "SceneRendering.h"

namespace vexilo {

// What a click on the picture finds: the drawn segment whose line passes nearest, counted from
// 1 in drawing order as a trace counts it, or 0 when none passes within the limit.
struct TSegmentPick {
    int Segment = 0;
    double Distance = 0; // in the canvas's pixels, from the point to the segment's line
};

// How far a point of the canvas lies from the pixel line of a drawn segment, in pixels: from the
// straight piece between its two end pixels. Points are given as the pixels' own columns and
// rows, counted downward from the top, so (X, Y) stands for the middle of pixel X, Y.
double PixelDistance(double x, double y, const TDrawnLine& line);

// Redraws the scene as RenderScene does, on a canvas that draws nothing, and finds the drawn
// segment nearest to the point (x, y) of a width x height canvas, within limit pixels; of two
// at the same distance, the one drawn first. A redraw that raises gives what it drew before.
TSegmentPick PickSegment(int width, int height, const TFigure* figure, const TSceneValues& values,
                         TViewProjection projection, double x, double y, double limit);

} // namespace vexilo
