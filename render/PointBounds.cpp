/*
 * Grows an axis-aligned box one point at a time and derives its centre and half-diagonal from the
 * two extreme corners.
 */
#include "PointBounds.h"

#include <algorithm>
#include <cmath>

namespace vexilo {

void TPointBounds::Add(const THVector& p)
{
    for (int k = 0; k < 3; ++k) {
        // The first point replaces the initial zeros, which would otherwise pull the origin into
        // the box.
        Low[k] = Any ? std::min(Low[k], p.Elements[k]) : p.Elements[k];
        High[k] = Any ? std::max(High[k], p.Elements[k]) : p.Elements[k];
    }
    Any = true;
}

THVector TPointBounds::Middle() const
{
    return MakeVector3D(0.5 * (Low[0] + High[0]), 0.5 * (Low[1] + High[1]),
                        0.5 * (Low[2] + High[2]));
}

double TPointBounds::HalfDiagonal() const
{
    return Any ? 0.5 * std::hypot(High[0] - Low[0], High[1] - Low[1], High[2] - Low[2]) : 0.0;
}

} // namespace vexilo
