#include "VectorArithmetic.h"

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

bool SamePoint(const THVector& a, const THVector& b)
{
    return a.Elements[0] == b.Elements[0] && a.Elements[1] == b.Elements[1] &&
           (a.Size != 4 || a.Elements[2] == b.Elements[2]);
}

} // namespace vexilo
