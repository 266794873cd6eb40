#pragma once

#include "Exceptions.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace vexilo {

enum TSpace : std::uint8_t { space2D, space3D };
enum TAxis : std::uint8_t { axisX, axisY, axisZ };
enum TRotationSense : std::uint8_t { senseDirect, senseInverse };
enum TCoordKind : std::uint8_t { coordCartesian, coordSpherical, coordCylindrical };

// Homogeneous vector. Size 3: (x, y, w) in Elements[0..2]; size 4: (x, y, z, w).
// Other sizes are markers of the callers' own (the pantograph uses 1 for "no point").
struct THVector {
    std::uint8_t Size;
    double Elements[4];
};

// Homogeneous matrix, Elements[row][column]. Size 3 uses rows and columns 0..2.
struct THMatrix {
    std::uint8_t Size;
    double Elements[4][4];
};

class EVectorError : public Exception {
    using Exception::Exception;
};

class EMatrixError : public Exception {
    using Exception::Exception;
};

// Magnitudes strictly below this become +0.0 in every computed product.
inline double ZeroTolerance = 1e-6;

void SetZeroTolerance(double tolerance);

// The same as x < ZeroTolerance && x > -ZeroTolerance, NaN included, written as a select.
inline double SnapToZero(double x)
{
    return std::abs(x) < ZeroTolerance ? 0.0 : x;
}

inline double DegToRad(double degrees) { return degrees * (std::numbers::pi / 180.0); }

// Constructors store their values exactly; w is 1.0.
constexpr THVector MakeVector2D(double x, double y) { return THVector{3, {x, y, 1.0, 0.0}}; }
constexpr THVector MakeVector3D(double x, double y, double z) { return THVector{4, {x, y, z, 1.0}}; }
THMatrix MakeMatrix2D(double m11, double m12, double m13,
                      double m21, double m22, double m23,
                      double m31, double m32, double m33);
THMatrix MakeMatrix3D(double m11, double m12, double m13, double m14,
                      double m21, double m22, double m23, double m24,
                      double m31, double m32, double m33, double m34,
                      double m41, double m42, double m43, double m44);

// Row vectors: a point v is carried by m as v · m, and MultiplyMatrices(a, b) = a · b applies a
// first, then b. Translations sit in the bottom row; the last column is never read by Transform,
// which always yields w = 1, so nothing here divides by w.
THVector VectorAdd(const THVector& a, const THVector& b);
THMatrix MultiplyMatrices(const THMatrix& a, const THMatrix& b);

// Raises the error of v · m: a size mismatch, else what a trap on its first failing operation
// would raise; called only once Transform has met one of them.
[[noreturn]] void RaiseTransformError(const THVector& v, const THMatrix& m);

// Inline, for every point of every figure passes it. A size other than 1 to 4 comes back as it
// was, and so do the components past w, which do not belong to the vector. The sums are checked,
// not trapped: x - x is 0 for a finite x and NaN for any other, so one test covers them all.
inline THVector Transform(const THVector& v, const THMatrix& m)
{
    if (v.Size != m.Size)
        RaiseTransformError(v, m);
    const int n = v.Size <= 4 ? v.Size : 0;
    THVector r{v.Size, {}};
    double zeroIfFinite = 0.0;
    for (int j = 0; j < 4; ++j) {
        if (j >= n) {
            r.Elements[j] = v.Elements[j];
        } else if (j == n - 1) {
            r.Elements[j] = 1.0;
        } else {
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += v.Elements[i] * m.Elements[i][j];
            zeroIfFinite += sum - sum;
            r.Elements[j] = SnapToZero(sum);
        }
    }
    if (std::isnan(zeroIfFinite)) [[unlikely]]
        RaiseTransformError(v, m);
    return r;
}

// Turns points clockwise as seen from the positive end of the axis: about z by +90 degrees,
// (1, 0, 0) goes to (0, -1, 0). senseInverse negates the angle.
THMatrix RotationMatrix(TSpace space, TAxis axis, TRotationSense sense, double angle);
THMatrix ScalingMatrix(const THVector& v);
THMatrix TranslationMatrix(const THVector& v);

// The matrix that carries world points into eye coordinates: x right, y up, z along the line of
// sight toward the origin, scaled so that the screen's edges lie on x = ±z and y = ±z.
// coordCartesian: the eye at (e1, e2, e3); coordSpherical: azimuth e1 and elevation e2 in
// radians, distance e3. W and H are the screen's width and height, D its distance from the eye.
THMatrix ViewingMatrix(TCoordKind kind, double e1, double e2, double e3,
                       double W, double H, double D);

// Spherical (r, θ from +x, φ from +z) for 3D vectors; polar or cylindrical (r, θ, ...) otherwise.
THVector CoordsToCartesian(TCoordKind kind, const THVector& v);

} // namespace vexilo
