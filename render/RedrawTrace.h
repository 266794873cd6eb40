#pragma once

#include "SceneRendering.h"
#include "SegmentTrace.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// What a redraw's trace found: segment K's trace, or every segment's, and the redraw's count of
// segments (its DrawTo calls, those that clipping drops included). A redraw that raised holds
// its error, the segments traced before it and the count up to it.
struct TRedrawTrace {
    std::vector<TSegmentTrace> Segments;
    int SegmentCount = 0;
    std::exception_ptr Error;
};

// Draws the scene onto canvas exactly as RenderScene does, tracing segment K (from 1), or every
// segment for TSegmentRecorder::EverySegment. The error of a redraw that raises is kept, not
// passed on.
TRedrawTrace TraceRedraw(TCanvas& canvas, int width, int height, const TFigure* figure,
                         const TSceneValues& values, TViewProjection projection, int segment);

// A readable block of lines for one segment of count, numbers with a fixed count of decimals.
std::string SegmentTraceText(const TSegmentTrace& trace, int count);
// One JSON object on one line, without the line's end; every number reads back as the same
// double.
std::string SegmentTraceJson(const TSegmentTrace& trace, int count);
// "inside", "clipped" or "outside", as JSON's "result" gives it.
std::string_view OutcomeResult(TClipOutcome outcome);

} // namespace vexilo
