#pragma once

#include "GraphicsMathLibrary.h"

namespace vexilo {

// Arithmetic on the x, y and z of 3D points and offsets; every result is a 3D vector with w = 1.
// Unlike VectorAdd nothing is checked: these serve geometry that is built, not points given.
THVector Plus(const THVector& a, const THVector& b);
THVector Minus(const THVector& a, const THVector& b);
THVector Times(double k, const THVector& a);
double Length(const THVector& a);
// The point at a share of the way from a to b: a at 0, near b at 1.
THVector Between(const THVector& a, const THVector& b, double share);
// Where a point of the segment from a to b lies along it, 0 at a and 1 at b, read off the
// coordinate in which the segment runs farthest; whenLevel where a and b coincide. An affine map
// keeps the share, so it can be read in one frame and used in another.
double ShareAlong(const THVector& p, const THVector& a, const THVector& b, double whenLevel);

// The pantograph's test for a pen that stays where it is: x and y exactly equal, and z too
// when a is a 3D point. As ==, so +0.0 and -0.0 are the same place and NaN is never one.
bool SamePoint(const THVector& a, const THVector& b);

} // namespace vexilo
