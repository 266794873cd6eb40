/*
 * Undoes an affine transform of row vectors: InverseOf inverts the upper 3x3 block but keeps the
 * translation row as it is, so WorldOf must subtract it before multiplying by the inverse.
 */
#include "AffineInverse.h"

#include <cmath>

namespace vexilo {

std::optional<TInverseFrame> InverseOf(const THMatrix& M)
{
    const auto& m = M.Elements;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // NaN compares unequal to 0, so the second test is what stops it.
    if (det == 0.0 || !std::isfinite(det))
        return std::nullopt;
    TInverseFrame inverse{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cofactor of m[j][i]: its minor from the rows and columns it is not on.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            // The cyclic indices already carry the cofactor's sign: i = 0, j = 1 gives m[2][1] *
            // m[0][2] - m[2][2] * m[0][1].
            inverse.A[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    for (int j = 0; j < 3; ++j)
        inverse.T[j] = m[3][j];
    return inverse;
}

THVector WorldOf(const TInverseFrame& frame, double x, double y, double z)
{
    const double e[3] = {x - frame.T[0], y - frame.T[1], z - frame.T[2]};
    double p[3];
    for (int j = 0; j < 3; ++j)
        p[j] = CheckFinite(e[0] * frame.A[0][j] + e[1] * frame.A[1][j] + e[2] * frame.A[2][j]);
    return MakeVector3D(p[0], p[1], p[2]);
}

} // namespace vexilo
