/*
 * Builds and combines the homogeneous matrices that carry row vectors, 3 x 3 for 2D and 4 x 4 for
 * 3D, with the translation in the bottom row. The rotation, scaling and translation builders
 * supply factors that MultiplyMatrices joins, and ViewingMatrix chains them into one matrix from
 * world to viewing coordinates. Since the vector stands on the left, the leftmost factor acts
 * first, so the order of the products matters. A size that does not fit raises an error, and sums
 * are tested for being finite before they are passed on.
 */
#include "GraphicsMathLibrary.h"

#include "Sine.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vexilo {

void SetZeroTolerance(double tolerance) { ZeroTolerance = tolerance; }

THMatrix MakeMatrix2D(double m11, double m12, double m13,
                      double m21, double m22, double m23,
                      double m31, double m32, double m33)
{
    // The empty braces zero the fourth row and column, which a matrix of size 3 does not set
    // below.
    THMatrix m{};
    m.Size = 3;
    m.Elements[0][0] = m11; m.Elements[0][1] = m12; m.Elements[0][2] = m13;
    m.Elements[1][0] = m21; m.Elements[1][1] = m22; m.Elements[1][2] = m23;
    m.Elements[2][0] = m31; m.Elements[2][1] = m32; m.Elements[2][2] = m33;
    return m;
}

THMatrix MakeMatrix3D(double m11, double m12, double m13, double m14,
                      double m21, double m22, double m23, double m24,
                      double m31, double m32, double m33, double m34,
                      double m41, double m42, double m43, double m44)
{
    return THMatrix{4, {{m11, m12, m13, m14},
                        {m21, m22, m23, m24},
                        {m31, m32, m33, m34},
                        {m41, m42, m43, m44}}};
}

namespace {

// A sum is checked once at its end. Only a failed one is replayed step by step, so that the
// error is the one a trap on the first failing operation raises: terms that overflow to +inf and
// -inf are an overflow, not the invalid operation of the NaN that their sum becomes.
template <typename Term>
double CheckedSum(double sum, int count, Term term)
{
    // One test at the end is enough: once a partial sum is infinite or NaN, no later addition
    // makes it finite again.
    if (std::isfinite(sum))
        return sum;
    // Adds the terms in the caller's order, from the same start of 0, so that it passes through
    // the same partial sums.
    double replay = 0.0;
    for (int k = 0; k < count; ++k)
        replay = CheckFinite(replay + CheckFinite(term(k)));
    return CheckFinite(sum);
}

} // namespace

// Sums are checked, not trapped: an overflow raises EOverflow instead of leaving an infinity.
THVector VectorAdd(const THVector& a, const THVector& b)
{
    if ((a.Size != 3 && a.Size != 4) || a.Size != b.Size)
        throw EVectorError("Vector Addition Mismatch");
    const int n = a.Size;
    THVector r = a;
    // The last element is the homogeneous coordinate and is not added, or 1 + 1 would give 2: in
    // 2D, (1, 2, 1) + (3, 4, 1) is (4, 6, 1).
    for (int i = 0; i < n - 1; ++i)
        r.Elements[i] = CheckFinite(a.Elements[i] + b.Elements[i]);
    r.Elements[n - 1] = 1.0;
    return r;
}

// Replayed one operation at a time: a sum that comes out finite had every step finite, so the
// first step that fails is the first failing operation.
void RaiseTransformError(const THVector& v, const THMatrix& m)
{
    if (v.Size != m.Size)
        throw EMatrixError("Transform multiply error");
    const int n = v.Size;
    // The last column is left out, as Transform never computes it and so cannot have failed there.
    for (int j = 0; j < n - 1; ++j) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum = CheckFinite(sum + CheckFinite(v.Elements[i] * m.Elements[i][j]));
    }
    throw EInvalidOp(); // not reached: the caller met a sum that is not finite
}

THMatrix MultiplyMatrices(const THMatrix& a, const THMatrix& b)
{
    if (a.Size != b.Size)
        throw EMatrixError("MultiplyMatrices error");
    THMatrix r = a;
    const int n = a.Size;
    // Any other size would index outside the 4 x 4 elements; the result is then just a copy of a.
    if (n < 1 || n > 4)
        return r;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += a.Elements[i][k] * b.Elements[k][j];
            // Checked first, snapped second, and written to r alone, so that a and b stay intact
            // for the entries still to come.
            r.Elements[i][j] = SnapToZero(
                CheckedSum(sum, n, [&](int k) { return a.Elements[i][k] * b.Elements[k][j]; }));
        }
    return r;
}

// A direct turn carries row vectors clockwise, seen from the positive end of the axis: a quarter
// turn about z takes (1, 0) to (0, -1). The inverse sense negates the angle, which gives the
// transpose.
THMatrix RotationMatrix(TSpace space, TAxis axis, TRotationSense sense, double angle)
{
    if (sense == senseInverse)
        angle = -angle;
    // Snapping makes quarter turns exact: cos(pi/2) is about 6e-17.
    double s, c;
    SineAndCosine(angle, s, c);
    c = SnapToZero(c);
    s = SnapToZero(s);

    if (space == space2D) {
        if (axis != axisZ)
            throw EMatrixError("Invalid 2D rotation matrix.  Specify axisZ");
        return MakeMatrix2D(c, -s, 0,
                            s, c, 0,
                            0, 0, 1);
    }
    if (space != space3D)
        throw EMatrixError("Invalid rotation matrix space");
    switch (axis) {
    case axisX:
        return MakeMatrix3D(1, 0, 0, 0,
                            0, c, -s, 0,
                            0, s, c, 0,
                            0, 0, 0, 1);
    case axisY:
        // The signs lie the other way round than for x and z, yet the sense is the same: a quarter
        // turn takes z to -x, as the one about x takes y to -z.
        return MakeMatrix3D(c, 0, s, 0,
                            0, 1, 0, 0,
                            -s, 0, c, 0,
                            0, 0, 0, 1);
    case axisZ:
        return MakeMatrix3D(c, -s, 0, 0,
                            s, c, 0, 0,
                            0, 0, 1, 0,
                            0, 0, 0, 1);
    }
    // Reached only by a value that is none of the three axes.
    throw EMatrixError("Invalid rotation matrix axis");
}

THMatrix ScalingMatrix(const THVector& v)
{
    const double x = v.Elements[0], y = v.Elements[1];
    if (v.Size == 3)
        return MakeMatrix2D(x, 0, 0,
                            0, y, 0,
                            0, 0, 1);
    if (v.Size == 4)
        return MakeMatrix3D(x, 0, 0, 0,
                            0, y, 0, 0,
                            0, 0, v.Elements[2], 0,
                            0, 0, 0, 1);
    throw EMatrixError("Invalid scaling vector size");
}

THMatrix TranslationMatrix(const THVector& v)
{
    const double x = v.Elements[0], y = v.Elements[1];
    // In 2D the third element is the homogeneous coordinate, not a z, so it is not read.
    if (v.Size == 3)
        return MakeMatrix2D(1, 0, 0,
                            0, 1, 0,
                            x, y, 1);
    if (v.Size == 4)
        return MakeMatrix3D(1, 0, 0, 0,
                            0, 1, 0, 0,
                            0, 0, 1, 0,
                            x, y, v.Elements[2], 1);
    throw EMatrixError("Invalid translation vector size");
}

// Moves the eye to the origin, turns the line of sight onto the z axis, then scales. With the eye
// at (0, -5, 0), the world's origin goes to (0, 5, 0), to (0, 0, -5) after the turn about x, and
// to depth 5 after the final flip of z.
THMatrix ViewingMatrix(TCoordKind kind, double e1, double e2, double e3,
                       double W, double H, double D)
{
    constexpr double HalfPi = std::numbers::pi / 2;
    if (kind != coordCartesian && kind != coordSpherical)
        throw EMatrixError("ViewingMatrix: unsupported coordinate kind");

    THVector negatedEye;
    if (kind == coordSpherical) {
        // The order is theta, phi, rho, unlike the radius-first order of CoordsToCartesian, and
        // phi is here the elevation above the xy plane. Theta 0 and phi 0 put the eye at (0, -rho,
        // 0).
        const double theta = e1, phi = e2, rho = e3;
        double sinPhi, cosPhi, sinTheta, cosTheta;
        SineAndCosine(phi, sinPhi, cosPhi);
        SineAndCosine(theta - HalfPi, sinTheta, cosTheta);
        const double t = cosPhi * -rho;
        negatedEye = MakeVector3D(cosTheta * t, sinTheta * t, sinPhi * -rho);
    } else {
        negatedEye = MakeVector3D(-e1, -e2, -e3);
    }

    THMatrix m = TranslationMatrix(negatedEye);
    // Takes the world's z to y, so that up in the world is up in the view.
    m = MultiplyMatrices(m, RotationMatrix(space3D, axisX, senseDirect, HalfPi));

    if (kind == coordSpherical) {
        // The two negations cancel: this is a direct turn by theta.
        m = MultiplyMatrices(m, RotationMatrix(space3D, axisY, senseInverse, -e1));
        m = MultiplyMatrices(m, RotationMatrix(space3D, axisX, senseInverse, e2));
    } else {
        const double x = e1, y = e2, z = e3;
        const double r = CheckFinite(y * y + x * x);
        const double h = std::sqrt(r);
        if (h == 0.0) {
            // cA = -y / h comes first: 0 / 0 on the z axis, a true division by zero where y * y
            // underflowed.
            if (y != 0.0)
                throw EZeroDivide();
            throw EInvalidOp();
        }
        // Cosine and sine of the heading come straight from the sides of the triangle, with no
        // angle computed: an eye at (3, -4, 12) has h = 5, so cA = 0.8 and sA = 0.6.
        const double cA = -y / h, sA = x / h;
        m = MultiplyMatrices(m, MakeMatrix3D(cA, 0, sA, 0,
                                             0, 1, 0, 0,
                                             -sA, 0, cA, 0,
                                             0, 0, 0, 1));
        const double d = std::sqrt(CheckFinite(z * z + r));
        // The tilt works likewise: for that eye d = 13, cB = 5/13 and sB = -12/13.
        const double cB = h / d, sB = -z / d;
        m = MultiplyMatrices(m, MakeMatrix3D(1, 0, 0, 0,
                                             0, cB, -sB, 0,
                                             0, sB, cB, 0,
                                             0, 0, 0, 1));
    }

    // D / (W / 2): a zero width or height divides by zero, and 0 / 0 is invalid.
    const auto scale = [D](double extent) {
        const double half = extent / 2;
        // Testing the half rather than the extent also catches the smallest subnormal, whose half
        // rounds to 0.
        if (half == 0.0) {
            if (D == 0.0 || std::isnan(D))
                throw EInvalidOp();
            throw EZeroDivide();
        }
        return CheckFinite(D / half);
    };
    const double kW = scale(W);
    const double kH = scale(H);
    // The -1 makes depth grow away from the eye. With W = 4 and D = 10, kW is 5: a point at x = 2
    // and depth 10 gets x = 10, so the window's edge lies where x equals depth.
    return MultiplyMatrices(m, ScalingMatrix(MakeVector3D(kW, kH, -1)));
}

THVector CoordsToCartesian(TCoordKind kind, const THVector& v)
{
    if (kind == coordCartesian)
        return v;
    const double radius = v.Elements[0];
    double sinTheta, cosTheta;
    SineAndCosine(v.Elements[1], sinTheta, cosTheta);
    // Phi is measured from the z axis, so phi 0 gives (0, 0, radius). A spherical vector of size 3
    // has no phi and is taken as polar below.
    if (v.Size == 4 && kind == coordSpherical) {
        double sinPhi, cosPhi;
        SineAndCosine(v.Elements[2], sinPhi, cosPhi);
        return THVector{v.Size,
                        {radius * cosTheta * sinPhi, radius * sinTheta * sinPhi, radius * cosPhi,
                         v.Elements[3]}};
    }
    // The third element passes through unchanged: the height of a 3D vector, the homogeneous
    // coordinate of a 2D one.
    return THVector{v.Size, {radius * cosTheta, radius * sinTheta, v.Elements[2], v.Elements[3]}};
}

} // namespace vexilo
