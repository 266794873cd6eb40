#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "SegmentTracer.h"

namespace vexilo {

// The mark of a traced segment over the eye's picture, in a colour that no figure draws in.
inline constexpr TColor clSegmentMark = 0x008CFF; // orange

// Draws the mark over the line that the engine handed to the canvas: the line three pixels wide
// with round ends, and a ring round each end, all of them scale times as large (the picture's
// pixels to one of the window's: 2 on a screen of two device pixels to the pixel). The canvas's
// pen colour is left as it was.
void DrawSegmentMark(TCanvas& canvas, const TDrawnLine& line, double scale);

// How many of the picture's pixels stand for one of the window's in a picture of that size: a
// larger export marks its segment as boldly as the window marks it.
double MarkScaleOf(int pictureSize);

} // namespace vexilo
