#pragma once

#include "GraphicsMathLibrary.h"
#include "SceneRendering.h"

#include <optional>
#include <string_view>

namespace vexilo {

// The perspective division carried out by a share of the way, so that a learner watches the view
// pyramid become a box. A point (x, y, z) of the pyramid's frame (the eye's frame with x and y
// scaled by 2D/W, where the view's sides are x = +-z and y = +-z) goes to
//     (x / w, y / w, (a z + b) / w),  w = (1 - s) c + s z,
// with a and b moved from their first values to their last by the share s as well: a map of
// homogeneous coordinates at every share, so a straight line stays straight all the way and
// only its place and slant change. At s = 0 it is the pyramid's frame itself, shrunk by c, the
// far depth, with depth counted from the middle of the box's depths; at s = 1 it is
// (x/z, y/z, depth), the depth a projective one that grows as -1/z, stretched so that the box's
// front face lies at -1 and its back face at +1. The eye goes to infinity: it has a place
// only while s < 1. In parallel projection the box is the one the projection keeps, its sides
// at x, y = +-z0 (the origin's depth) at every depth: x and y are divided by z0 at every share,
// and the depth is stretched along z.
struct TDivision {
    TViewProjection Projection = viewPerspective;
    double Near = 1, Far = 2; // the depths of the box's front and back faces
    double OriginDepth = 1;   // what the parallel projection divides x and y by
    double Share = 1;         // 0: the pyramid's frame; 1: after the division
};

// The division of a view whose seen parts lie between the nearest and the farthest depth given,
// at a share (kept within 0 to 1). The box spans those depths, but is never thinner than a tenth
// of the far depth (of the origin's depth in parallel); in perspective its front face stays at
// least a hundredth of the far depth away from the eye, where the division is still of a size
// to draw. Nothing seen (nearest above farthest) spans the depths round the origin's.
TDivision DivisionOf(TViewProjection projection, double originDepth, double nearest,
                     double farthest, double share);

// Where a point of the pyramid's frame lands: across, up and along the depth, in units of the
// box's half side once divided. A point of perspective must lie in front of the eye, or at the
// eye while the share is below 1.
THVector Divided(const TDivision& division, const THVector& p);

// How far the division has gone, as a user writes it on the command line or in a link: a decimal
// number as std::from_chars reads it, from 0 to 1; none for any other text.
std::optional<double> ReadDivisionShare(std::string_view text);

// Half the side of the box's cross-section at depth z in the pyramid's frame: z in perspective,
// the origin's depth in parallel.
double HalfSideAt(const TDivision& division, double z);

} // namespace vexilo
