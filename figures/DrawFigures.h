#pragma once

#include "Colors.h"
#include "GraphicsPrimitivesLibrary.h"

#include <cstdint>

namespace vexilo {

// The wire frame of the cube with corners (±1, ±1, ±1).
void DrawCube(TPantoGraph& pantograph, TColor EdgeColor);

// A unit sphere of latitude circles and meridians, defined in spherical coordinates and handed to
// the pantograph converted; it is left with coordSpherical selected. A full circle has
// SegmentCount segments and a meridian half as many; with SegmentCount 0 both colours are set and
// nothing else is drawn or moved.
void DrawSphere(TPantoGraph& pantograph, TColor LatitudeColor, TColor MeridianColor,
                std::uint16_t LatitudeCount, std::uint16_t MeridianCount,
                std::uint16_t SegmentCount);

// z = x·y·(x² − y²) / (x² + y²) on a 41 x 41 grid over [-2, 2]²; SurfaceHeights[i][j] is the
// height at x = i·0.1 − 2, y = j·0.1 − 2. Built during static initialisation, before anything is
// drawn; building it again gives the same table.
constexpr int SurfaceGridSize = 41;
extern double SurfaceHeights[SurfaceGridSize][SurfaceGridSize];
void BuildSurfaceTable();
void DrawSurface(TPantoGraph& pantograph);

// An American football field, 160 x 360 units, with marks, letters, numbers and goal posts.
void DrawFootballField(TPantoGraph& pantograph, TColor LineColor, TColor MarkingColor,
                       TColor GoalPostColor);

} // namespace vexilo
