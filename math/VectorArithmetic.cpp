/*
 * Componentwise arithmetic on x, y and z that ignores w, so points and offsets mix freely; Between
 * chains Minus, Times and Plus, and ShareAlong recovers the share from a point.
 */
#include "VectorArithmetic.h"

#include <algorithm>
#include <cmath>

namespace vexilo {

THVector Plus(const THVector& a, const THVector& b)
{
    return MakeVector3D(a.Elements[0] + b.Elements[0], a.Elements[1] + b.Elements[1],
                        a.Elements[2] + b.Elements[2]);
}

THVector Minus(const THVector& a, const THVector& b)
{
    return MakeVector3D(a.Elements[0] - b.Elements[0], a.Elements[1] - b.Elements[1],
                        a.Elements[2] - b.Elements[2]);
}

THVector Times(double k, const THVector& a)
{
    return MakeVector3D(k * a.Elements[0], k * a.Elements[1], k * a.Elements[2]);
}

double Length(const THVector& a)
{
    return std::hypot(a.Elements[0], a.Elements[1], a.Elements[2]);
}

THVector Between(const THVector& a, const THVector& b, double share)
{
    return Plus(a, Times(share, Minus(b, a)));
}

double ShareAlong(const THVector& p, const THVector& a, const THVector& b, double whenLevel)
{
    // The widest axis gives the largest divisor, so rounding in p disturbs the share least: from
    // (0, 0, 0) to (2, -8, 4) y wins, and (0.5, -2, 1) gives -2 / -8 = 0.25.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(b.Elements[k] - a.Elements[k]) > std::abs(b.Elements[axis] - a.Elements[axis]))
            axis = k;
    const double run = b.Elements[axis] - a.Elements[axis];
    // Zero on the widest axis means zero on all three, so this one test guards the division.
    if (run == 0.0)
        return whenLevel;
    return std::clamp((p.Elements[axis] - a.Elements[axis]) / run, 0.0, 1.0);
}

bool SamePoint(const THVector& a, const THVector& b)
{
    // In a 2D vector Elements[2] holds w, not z, so it is left out.
    return a.Elements[0] == b.Elements[0] && a.Elements[1] == b.Elements[1] &&
           (a.Size != 4 || a.Elements[2] == b.Elements[2]);
}

} // namespace vexilo
