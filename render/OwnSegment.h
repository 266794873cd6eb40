#pragma once

#include "FigureTable.h"

#include <optional>
#include <string>
#include <string_view>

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

// The segment as the command line and the page's link give it, "X0,Y0,Z0,X1,Y1,Z1": six finite
// numbers between commas, each read as a double is read, blanks around it allowed; nullopt for
// any other text.
std::optional<TOwnSegment> ReadOwnSegment(std::string_view text);
// The six numbers in that form, each with the fewest digits that read back as it.
std::string OwnSegmentText(const TOwnSegment& segment);

} // namespace vexilo
