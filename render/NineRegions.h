#pragma once

#include "Canvas.h"
#include "SegmentTrace.h"

#include <array>
#include <optional>
#include <string>

namespace vexilo {

// Where an end of a traced segment lies in the plane of the division: (x/z, y/z) of its point
// after the loaded matrix; none for a point at or behind the eye, which has no place there. A
// point of the parallel view, whose depth the matrix makes 1, lies at its own x and y.
std::optional<std::array<double, 2>> PlaceInDivisionPlane(const THVector& eyePoint);

// Clears the canvas and draws the traced segment in the plane of the division as the pipeline
// has taken it by the stage (as TraceStageAt counts them; a stage beyond them is the nearest
// one): the square |x/z|, |y/z| <= 1 that the picture shows, the eight regions around it with
// their codes (8 left, 4 right, 2 below, 1 above, added where two meet), from the stage where
// the codes are taken the segment's two ends A and B with theirs, and each round of clipping's
// new end, numbered by its round, the part it cut away turning grey. A segment that clipping
// drops turns grey at its last stage. The plane is shown far enough out to hold the points, up
// to three times the square; a point beyond is drawn at the picture's edge. The words are drawn
// only on a canvas that has words. Returns what the picture cannot show, in words, such as an
// end behind the eye; empty when it shows everything.
std::string DrawNineRegions(TCanvas& canvas, int width, int height, const TSegmentTrace& trace,
                            int stage);

// The pixel size of the plane's words on a width x height picture.
int NineRegionsWordSize(int width, int height);

// What DrawNineRegions shows at the stage, in words, for those who cannot see the picture: the
// regions, and once the segment has its place there, where its ends and each round's new end
// lie, with their codes, and what clipping cut away or dropped.
std::string DescribeNineRegions(const TSegmentTrace& trace, int stage);

} // namespace vexilo
