#include "Division.h"

#include "DoubleFromChars.h"

#include <algorithm>
#include <cmath>

namespace vexilo {

namespace {

constexpr double LeastThickness = 0.1; // of the far depth, or of the origin's in parallel
constexpr double LeastNear = 0.01;     // of the far depth

} // namespace

TDivision DivisionOf(TViewProjection projection, double originDepth, double nearest,
                     double farthest, double share)
{
    TDivision d;
    d.Projection = projection;
    d.OriginDepth = std::abs(originDepth) > 0 ? std::abs(originDepth) : 1.0;
    d.Share = std::clamp(share, 0.0, 1.0);
    if (!(nearest <= farthest)) {
        nearest = 0.5 * d.OriginDepth;
        farthest = 1.5 * d.OriginDepth;
    }
    if (projection == viewParallel) {
        const double widen = std::max(0.0, LeastThickness * d.OriginDepth - (farthest - nearest));
        d.Near = nearest - widen / 2;
        d.Far = farthest + widen / 2;
        return d;
    }
    d.Far = std::max(farthest, 1e-9);
    d.Near = std::clamp(nearest, LeastNear * d.Far, (1 - LeastThickness) * d.Far);
    return d;
}

THVector Divided(const TDivision& d, const THVector& p)
{
    const double x = p.Elements[0], y = p.Elements[1], z = p.Elements[2];
    const double s = d.Share, n = d.Near, f = d.Far;
    if (d.Projection == viewParallel) {
        // Affine at every share: (z - middle) / z0 first, then -1 to 1 from front to back.
        const double first = (z - (n + f) / 2) / d.OriginDepth;
        const double last = (2 * z - (n + f)) / (f - n);
        return MakeVector3D(x / d.OriginDepth, y / d.OriginDepth, (1 - s) * first + s * last);
    }
    // The last depth (a1 z + b1) / z is -1 at z = n and +1 at z = f.
    const double a1 = (f + n) / (f - n), b1 = -2 * f * n / (f - n);
    const double a = (1 - s) + s * a1, b = -(1 - s) * (n + f) / 2 + s * b1;
    const double w = (1 - s) * f + s * z;
    return MakeVector3D(x / w, y / w, (a * z + b) / w);
}

std::optional<double> ReadDivisionShare(std::string_view text)
{
    double share = 0;
    const auto [end, error] = DoubleFromChars(text.data(), text.data() + text.size(), share);
    if (error != std::errc() || end != text.data() + text.size() || !(share >= 0 && share <= 1))
        return std::nullopt;
    return share;
}

double HalfSideAt(const TDivision& d, double z)
{
    return d.Projection == viewParallel ? d.OriginDepth : z;
}

} // namespace vexilo
