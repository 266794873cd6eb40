/*
 * Measures a vector's length and a point's place along a segment.
 */
#include "VectorArithmetic.h"

#include <algorithm>
#include <cmath>

namespace vexilo {

double Length(const THVector& a)
{
    return std::hypot(a.Elements[0], a.Elements[1], a.Elements[2]);
}

double ShareAlong(const THVector& p, const THVector& a, const THVector& b, double whenLevel)
{
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(b.Elements[k] - a.Elements[k]) > std::abs(b.Elements[axis] - a.Elements[axis]))
            axis = k;
    // From (0, 0, 0) to (2, -8, 4) y runs farthest, so a p with y = -2 gives -2 / -8 = 0.25.
    const double run = b.Elements[axis] - a.Elements[axis];
    if (run == 0.0)
        return whenLevel;
    return std::clamp((p.Elements[axis] - a.Elements[axis]) / run, 0.0, 1.0);
}

} // namespace vexilo
