#pragma once

#include "Canvas.h"
#include "FigureOutline.h"
#include "ObserverPainter.h"
#include "SceneRendering.h"
#include "SceneValues.h"
#include "SegmentTrace.h"

#include <array>
#include <functional>
#include <optional>

namespace vexilo {

// The marks of a traced segment, in colours that nothing else in the observer's picture uses.
inline constexpr TColor clTraceMark = 0xFF00FF;    // magenta: ends, cut points, sides, rays
inline constexpr TColor clTracePixel = 0xA0A000;   // teal: the pixel ends
inline constexpr TColor clTraceCutAway = 0x909090; // grey, darker than the figure's cut-away

// One segment of the main redraw, to be marked in the observer's picture up to one of its
// stages (as TraceStageAt counts them; a stage beyond them is the nearest one).
struct TObserverTrace {
    const TSegmentTrace* Segment = nullptr; // none: nothing is marked
    int Stage = 0;
    // The main picture whose pixels the trace counts.
    int PictureWidth = PictureSize;
    int PictureHeight = PictureSize;
};

// Draws the traced segment over the observer's picture, bold, as the pipeline has taken it by
// the stage; each stage adds its marks to those of the stages before. World and eye: the segment
// in the figure's colour and its ends. The pyramid's frame: the sides of the main view that the
// ends lie beyond, by the screen's edges on those sides. Each round of clipping: the piece it
// cut off turns grey and the point the end moved to is marked. Screen: the rays from the main
// eye (in parallel, along its line of sight) through the kept ends to the screen, and where they
// cross it. Pixels: the pixel ends on the screen's picture. A segment that clipping drops turns grey at its last stage.
// Every number is the trace's own; an eye point goes back to the world by its share along the
// segment, which the main view's maps keep (the parallel one flattens depth, so no inverse
// could). A trace whose world ends are not those of the outline's segment (a trace of another
// figure, or one whose start was never told) marks nothing.
void DrawTraceMarks(TCanvas& canvas, const TSceneView& observerView, const TMainEye& main,
                    const TFigureOutline& outline, const TObserverTrace& trace);

// Where another view of the scene draws the traced segment: the place of its point at a share of
// the way from its start to its end, and the ends of its piece between two shares, each where
// the view's pens take it, or none where the view has no place for it.
struct TSegmentPlaces {
    std::function<std::optional<THVector>(double share)> Point;
    std::function<std::optional<std::array<THVector, 2>>(double from, double to)> Piece;
};

// The same marks in a view whose pens draw in a space of its own: the main eye's screen, eye and
// sides are given there, and the segment's points are placed there.
void DrawTraceMarks(TCanvas& canvas, const TSceneView& penView, const TMainEye& main,
                    const TFigureOutline& outline, const TObserverTrace& trace,
                    const TSegmentPlaces& places);

} // namespace vexilo
