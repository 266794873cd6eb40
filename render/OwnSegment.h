#pragma once

#include "FigureTable.h"

namespace vexilo {

// A segment of the user's own between two points in the figure's coordinates, such as a
// textbook case for the clipping: one that crosses one side, two sides, or passes behind the eye.
struct TOwnSegment {
    THVector From;
    THVector To;
};

inline constexpr TColor clOwnSegment = 0x000000; // black, beside the figures' colours

// The figure with the segment drawn after all of its own, so that theirs keep their numbers and
// the segment is the redraw's last, traced, clipped and seen by the observer like any other. No
// figure gives the segment alone, seen as the cube is.
TFigure WithOwnSegment(const TFigure* figure, const TOwnSegment& segment);

} // namespace vexilo
