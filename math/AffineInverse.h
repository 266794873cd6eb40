#pragma once

#include "GraphicsMathLibrary.h"

#include <optional>

namespace vexilo {

// With row vectors a point p is carried by an affine matrix M as q = p · A + t, A its upper
// 3 x 3 and t its bottom row; back again, p = (q - t) · A⁻¹. The last column is never read, as
// Transform never reads it.
struct TInverseFrame {
    double A[3][3]; // A⁻¹
    double T[3];    // t
};

// None when A has no inverse: its determinant is zero or beyond double's range.
std::optional<TInverseFrame> InverseOf(const THMatrix& M);

// The point that M carries to (x, y, z), as a 3D vector. Raises the math errors where that
// point lies beyond double's range.
THVector WorldOf(const TInverseFrame& frame, double x, double y, double z);

} // namespace vexilo
