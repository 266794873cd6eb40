#pragma once

#include "SceneRendering.h"
#include "SegmentTrace.h"
#include "TraceNumbers.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// What a redraw's trace found: segment K's trace, or every segment's, the redraw's count of
// segments (its DrawTo calls, those that clipping drops included) and the scene it drew. A
// redraw that raised holds its error, the segments traced before it and the count up to it.
struct TRedrawTrace {
    std::vector<TSegmentTrace> Segments;
    int SegmentCount = 0;
    TTraceScene Scene{};
    std::exception_ptr Error;
};

// Draws the scene onto canvas exactly as RenderScene does, tracing segment K (from 1), or every
// segment for TSegmentRecorder::EverySegment. The error of a redraw that raises is kept, not
// passed on. The pixels are counted on a picture of width x height.
TRedrawTrace TraceRedraw(TCanvas& canvas, int width, int height, const TFigure* figure,
                         const TSceneValues& values, TViewProjection projection, int segment);

// How many segments (DrawTo calls) the figure draws: the same for every view, for clipping only
// decides what of each is drawn. Counted without drawing; an error of the figure ends the count.
int SegmentCountOf(const TFigure& figure);

// The words of a trace, for whoever shows a trace in its own layout.
// "(x, y, z)" of a 3D point, "(x, y)" of a 2D one, "unknown" of one the tracer was never told.
std::string TracePointText(const THVector& v, int decimals);
// "(x, y)" of a pixel.
std::string TracePixelText(std::int32_t x, std::int32_t y);
// "left", "right", "below" or "above" for the bits 8, 4, 2 and 1.
std::string_view ClipSideName(std::uint8_t side);
// "9 (left 8, above 1)", or "0 (inside)".
std::string RegionCodeText(std::uint8_t code);
// How clipping settled the segment, and whether anything of it was drawn.
std::string_view OutcomeText(TClipOutcome outcome);
// "inside", "clipped" or "outside", as JSON's "result" gives it.
std::string_view OutcomeResult(TClipOutcome outcome);
// Why a segment drawn in no part was dropped, in JSON's words; empty for a drawn one.
std::string_view OutcomeReason(TClipOutcome outcome);

} // namespace vexilo
