/*
 * Checks ViewingMatrix and CoordsToCartesian against values worked out by other routes. Fixed
 * matrices pin a few simple eyes first; then a table of arbitrary eyes goes through FrameOf, which
 * rebuilds each eye's position, axes and screen scales without calling ViewingMatrix, and the
 * parameterized tests compare the matrix with that frame entry by entry, point by point and at the
 * screen's edges. Points are row vectors, so the translation sits in the last row and the scaled
 * axes fill the columns. Later tests sweep spherical eyes for finite results, pin which error each
 * bad input raises, and check coordinate conversion, which measures its angles differently from
 * the eye.
 */
#include "GraphicsMathLibrary.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace vexilo {
namespace {

using namespace math_testing;

struct GivenViewCase {
    // Becomes the test's name through CaseName, and GoogleTest needs distinct names within a
    // suite, so no two cases may share one.
    const char* name;
    TCoordKind kind;
    // The meaning of e1, e2, e3 depends on kind: azimuth and elevation in radians, then distance,
    // for a spherical eye; x, y, z for a cartesian one. W, H and D act through the scales 2 * D /
    // W and 2 * D / H.
    double e1, e2, e3, W, H, D;
    THMatrix expected;
    double tolerance; // 0: exact
};

class ViewingMatrixGiven : public testing::TestWithParam<GivenViewCase> {};

TEST_P(ViewingMatrixGiven, hasTheRowsWorkedOutForThatEye)
{
    const GivenViewCase& c = GetParam();
    const THMatrix m = ViewingMatrix(c.kind, c.e1, c.e2, c.e3, c.W, c.H, c.D);
    ExpectEntries(m, c.expected, c.tolerance);
    // Zero and negative zero compare equal under ==, so the sign of zero entries needs a check of
    // its own.
    ExpectNoNegativeZero(m);
}

// With D = 30 and a 10 by 10 screen both scales are 2 * 30 / 10 = 6; halving H to 5 doubles the
// vertical one to 12. Azimuth 0 puts the eye on negative y and HalfPi on positive x, so the
// spherical and cartesian cases for those places expect identical matrices. The thirty and
// forty-five degree case has irrational entries, such as 6 * cos(30 degrees) = 5.196, and so needs
// a tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, ViewingMatrixGiven,
    testing::Values(
        GivenViewCase{"sphericalOnNegativeY", coordSpherical, 0, 0, 10, 10, 10, 30,
                      MakeMatrix3D(6, 0, 0, 0, 0, 0, 1, 0, 0, 6, 0, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"cartesianOnNegativeY", coordCartesian, 0, -10, 0, 10, 10, 30,
                      MakeMatrix3D(6, 0, 0, 0, 0, 0, 1, 0, 0, 6, 0, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"sphericalOnPositiveX", coordSpherical, HalfPi, 0, 10, 10, 10, 30,
                      MakeMatrix3D(0, 0, -1, 0, 6, 0, 0, 0, 0, 6, 0, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"cartesianOnPositiveX", coordCartesian, 10, 0, 0, 10, 10, 30,
                      MakeMatrix3D(0, 0, -1, 0, 6, 0, 0, 0, 0, 6, 0, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"sphericalStraightAbove", coordSpherical, 0, HalfPi, 10, 10, 10, 30,
                      MakeMatrix3D(6, 0, 0, 0, 0, 6, 0, 0, 0, 0, -1, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"sphericalStraightBelow", coordSpherical, 0, -HalfPi, 10, 10, 10, 30,
                      MakeMatrix3D(6, 0, 0, 0, 0, -6, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"sphericalWideScreen", coordSpherical, 0, 0, 10, 10, 5, 30,
                      MakeMatrix3D(6, 0, 0, 0, 0, 0, 1, 0, 0, 12, 0, 0, 0, 0, 10, 1), 0},
        GivenViewCase{"cartesianOnPositiveYLooksBack", coordCartesian, 0, 4, 0, 2, 2, 1,
                      MakeMatrix3D(-1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 4, 1), 0},
        GivenViewCase{"sphericalThirtyAndFortyFiveDegrees", coordSpherical, DegToRad(30), DegToRad(45), 11, 10,
                      10, 30,
                      MakeMatrix3D(5.196152422706632, -2.121320343559642, -0.35355339059327373, 0, 3,
                                   3.674234614174767, 0.6123724356957946, 0, 0, 4.242640687119286,
                                   -0.7071067811865475, 0, 0, 0, 11, 1),
                      1e-14}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

// Arbitrary eyes for the cross-checks below.
struct EyeCase {
    const char* name;
    TCoordKind kind;
    double e1, e2, e3, W, H, D;
};

// These run through every ViewingMatrixEyes test, so a new eye needs a distance above 0, a nonzero
// screen and, if cartesian, a place off the z axis. The angles go past a full turn and onto both
// poles on purpose, and the negative W gives a mirrored horizontal scale of 2 * 2 / -4 = -1.
const EyeCase Eyes[] = {
    {"sphericalThirtyFortyFive", coordSpherical, DegToRad(30), DegToRad(45), 11, 10, 10, 30},
    {"sphericalBehindAndBelow", coordSpherical, DegToRad(-130), DegToRad(-20), 7.5, 4, 6, 2},
    {"sphericalSteepFromAbove", coordSpherical, DegToRad(200), DegToRad(80), 3, 10, 10, 30},
    {"sphericalLowAndFar", coordSpherical, DegToRad(123), DegToRad(-65), 42, 8, 3, 12},
    {"sphericalNearlyOneTurn", coordSpherical, DegToRad(359), DegToRad(10), 16, 5, 5, 2},
    {"sphericalBeyondOneTurn", coordSpherical, DegToRad(400), DegToRad(33), 9, 10, 10, 30},
    {"sphericalOverThePole", coordSpherical, DegToRad(75), DegToRad(90), 4, 10, 10, 30},
    {"sphericalUnderThePole", coordSpherical, DegToRad(-40), DegToRad(-90), 6, 6, 12, 3},
    {"cartesianAboveFirstQuadrant", coordCartesian, 3, 4, 5, 10, 10, 30},
    {"cartesianThirdQuadrant", coordCartesian, -2, -7, 1.5, 10, 4, 5},
    {"cartesianBelow", coordCartesian, 0.5, -0.5, -8, 3, 3, 1},
    {"cartesianLevelOnTheLeft", coordCartesian, -6, 2, 0, 10, 10, 30},
    {"cartesianNearlyOverhead", coordCartesian, 1e-3, 0, 100, 10, 10, 30},
    {"cartesianNegativeScreen", coordCartesian, 2, 1, -1, -4, 4, 2},
};

// The eye in world coordinates, and its azimuth and elevation found back from it.
struct EyeFrame {
    // The three directions are unit vectors in world coordinates, at right angles to each other;
    // they stay all zero if the eye is at the origin.
    std::array<double, 3> E, right, up, forward;
    double theta, phi, rho, kW, kH;
};

// The order of the arguments sets the sign: x cross y gives (0, 0, 1), y cross x gives (0, 0, -1).
// FrameOf relies on this to get right and up rather than left and down.
std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Works the frame out from geometry alone, so that it can disagree with ViewingMatrix. The angles
// of a spherical eye are kept as given, even beyond one turn; those of a cartesian eye are
// recovered from its position.
EyeFrame FrameOf(const EyeCase& c)
{
    EyeFrame f{};
    if (c.kind == coordSpherical) {
        f.theta = c.e1;
        f.phi = c.e2;
        f.rho = c.e3;
        // Azimuth is counted from negative y towards positive x: angles 0, 0 at distance 10 give
        // (0, -10, 0), and azimuth HalfPi gives (10, 0, 0) up to rounding.
        f.E = {f.rho * std::cos(f.phi) * std::sin(f.theta), -f.rho * std::cos(f.phi) * std::cos(f.theta),
               f.rho * std::sin(f.phi)};
    } else {
        f.E = {c.e1, c.e2, c.e3};
        f.rho = std::sqrt(Dot(f.E, f.E));
        // Inverts the spherical formula above: x goes with the sine and -y with the cosine, hence
        // the unusual arguments. The eye (0, 4, 0) gives atan2(0, -4) = Pi.
        f.theta = std::atan2(c.e1, -c.e2);
        // The hypotenuse is never negative, so the elevation stays between -HalfPi and HalfPi.
        f.phi = std::atan2(c.e3, std::hypot(c.e1, c.e2));
    }
    f.kW = 2 * c.D / c.W;
    f.kH = 2 * c.D / c.H;
    // Guards the divisions by rho; an eye at the origin has no direction towards the origin.
    if (f.rho > 0) {
        f.forward = {-f.E[0] / f.rho, -f.E[1] / f.rho, -f.E[2] / f.rho};
        // Right is level and across the line of sight; over a pole only the azimuth fixes it.
        const std::array<double, 3> across = Cross(f.forward, {0, 0, 1});
        // The length is the cosine of the elevation in absolute value. At a pole it is about 6e-17
        // rather than 0, because HalfPi is rounded, so the test is against 1e-9; dividing by such
        // a remainder would rest the direction on rounding noise. The nearly overhead eye, at
        // (0.001, 0, 100), has a length of about 1e-5 and still takes the cross product.
        const double length = std::sqrt(Dot(across, across));
        f.right = length > 1e-9 ? std::array<double, 3>{across[0] / length, across[1] / length, 0}
                                : std::array<double, 3>{std::cos(f.theta), std::sin(f.theta), 0};
        // Both factors are unit vectors at right angles, so the result needs no scaling. From
        // negative y, right (1, 0, 0) and forward (0, 1, 0) give up (0, 0, 1).
        f.up = Cross(f.right, f.forward);
    }
    return f;
}

// The rows written out for an azimuth, an elevation and a distance.
THMatrix ClosedForm(double theta, double phi, double rho, double kW, double kH)
{
    const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
    // The columns are right times kW, up times kH, and forward. The last row is the image of the
    // world origin, which lies on the line of sight: no sideways or upward part, and depth rho.
    return MakeMatrix3D(kW * ct, -kH * st * sp, -st * cp, 0,
                        kW * st, kH * ct * sp, ct * cp, 0,
                        0, kH * cp, -sp, 0,
                        0, 0, rho, 1);
}

class ViewingMatrixEyes : public testing::TestWithParam<EyeCase> {
protected:
    THMatrix View() const
    {
        const EyeCase& c = GetParam();
        return ViewingMatrix(c.kind, c.e1, c.e2, c.e3, c.W, c.H, c.D);
    }
};

TEST_P(ViewingMatrixEyes, matchesTheClosedFormRowsWithTinyEntriesSnapped)
{
    const EyeFrame f = FrameOf(GetParam());
    const THMatrix expected = ClosedForm(f.theta, f.phi, f.rho, f.kW, f.kH);
    const THMatrix m = View();
    ASSERT_EQ(m.Size, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double want = expected.Elements[i][j];
            // Entries that are zero but for rounding must come back as exactly 0: at a pole, 6 *
            // cos(HalfPi) is about 4e-16. The limit grows with the distance, to 1e-7 for the
            // nearly overhead eye, whose genuine entry of about -1e-5 stays above it and is
            // compared as a number.
            if (std::abs(want) < 1e-9 * std::max(1.0, f.rho)) {
                EXPECT_EQ(m.Elements[i][j], 0.0) << "Elements[" << i << "][" << j << "]";
            } else {
                EXPECT_NEAR(m.Elements[i][j], want, 1e-12 * std::max(1.0, std::abs(want)))
                    << "Elements[" << i << "][" << j << "]";
            }
        }
    ExpectNoNegativeZero(m);
}

// Projects the offset from the eye onto the frame's axes, so this test depends on neither the
// closed form nor its angles. The eye itself is among the points and must land on 0, 0, 0 within
// the tolerance.
TEST_P(ViewingMatrixEyes, carriesPointsIntoTheEyesFrame)
{
    const EyeFrame f = FrameOf(GetParam());
    const THMatrix m = View();
    const std::array<double, 3> points[] = {
        {0, 0, 0}, f.E, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3, 0.5}, {4, -1, -3}};
    for (const auto& p : points) {
        const std::array<double, 3> q{p[0] - f.E[0], p[1] - f.E[1], p[2] - f.E[2]};
        const double want[3] = {f.kW * Dot(q, f.right), f.kH * Dot(q, f.up), Dot(q, f.forward)};
        const THVector got = Transform(MakeVector3D(p[0], p[1], p[2]), m);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got.Elements[i], want[i], 1e-9 * (1 + f.rho) * std::max({1.0, f.kW, f.kH}))
                << "point (" << p[0] << ", " << p[1] << ", " << p[2] << "), component " << i;
        // The last column is exactly 0, 0, 0, 1, so a point's fourth component passes through
        // without rounding.
        EXPECT_EQ(got.Elements[3], 1.0);
    }
}

TEST_P(ViewingMatrixEyes, putsTheOriginStraightAheadAtTheEyesDistance)
{
    const THVector origin = Transform(MakeVector3D(0, 0, 0), View());
    ExpectPositiveZero(origin.Elements[0]);
    ExpectPositiveZero(origin.Elements[1]);
    EXPECT_NEAR(origin.Elements[2], FrameOf(GetParam()).rho, 1e-12 * FrameOf(GetParam()).rho);
}

// After division by depth the edges of the screen lie at x = 1, x = -1, y = 1 and y = -1, whatever
// the screen's size. With rho = 11 and kW = 6, depth 5.5 takes an offset of 5.5 / 6, which the
// matrix scales back to 5.5, and 5.5 / 5.5 = 1.
TEST_P(ViewingMatrixEyes, putsTheScreensEdgesOnTheDiagonalPlanes)
{
    // A point seen through the middle of an edge of the screen, at any depth.
    const EyeFrame f = FrameOf(GetParam());
    const THMatrix m = View();
    // One depth lies between the eye and the origin, the other beyond it; both are positive, so
    // the divisions by depth below are defined.
    for (double depth : {0.5 * f.rho, 2 * f.rho})
        for (int edge = 0; edge < 4; ++edge) {
            // Edges 0 and 1 are right and left, 2 and 3 are top and bottom; the even ones take the
            // positive sign.
            const bool side = edge < 2;
            const double sign = edge % 2 == 0 ? 1.0 : -1.0;
            const double offset = sign * depth / (side ? f.kW : f.kH);
            const auto& toward = side ? f.right : f.up;
            const THVector p = MakeVector3D(f.E[0] + depth * f.forward[0] + offset * toward[0],
                                            f.E[1] + depth * f.forward[1] + offset * toward[1],
                                            f.E[2] + depth * f.forward[2] + offset * toward[2]);
            const THVector seen = Transform(p, m);
            const double x = seen.Elements[0] / seen.Elements[2], y = seen.Elements[1] / seen.Elements[2];
            EXPECT_NEAR(side ? x : y, sign, 1e-9) << "edge " << edge << " at depth " << depth;
            EXPECT_NEAR(side ? y : x, 0.0, 1e-6) << "edge " << edge << " at depth " << depth;
        }
}

INSTANTIATE_TEST_SUITE_P(Eyes, ViewingMatrixEyes, testing::ValuesIn(Eyes),
                         [](const auto& testCase) { return CaseName(testCase.param.name); });

TEST(ViewingMatrix, sphericalEyesMatchTheCartesianEyesAtTheSamePlace)
{
    for (const EyeCase& c : Eyes) {
        // Eyes over a pole are left out because a position on the z axis carries no azimuth; the
        // error cases below expect a cartesian eye there to raise. The cosine is compared with
        // 1e-9 since it does not come out as exactly 0 at 90 degrees.
        if (c.kind != coordSpherical || std::abs(std::cos(c.e2)) < 1e-9)
            continue;
        const EyeFrame f = FrameOf(c);
        SCOPED_TRACE(c.name);
        ExpectEntries(ViewingMatrix(coordCartesian, f.E[0], f.E[1], f.E[2], c.W, c.H, c.D),
                      ViewingMatrix(coordSpherical, c.e1, c.e2, c.e3, c.W, c.H, c.D), 1e-12 * (1 + f.rho));
    }
}

TEST(ViewingMatrix, yieldsAFiniteMatrixForEverySphericalEye)
{
    // The steps 22.5 and 15 are exact in binary, so the loops land precisely on 0, the poles and
    // both full turns, where sines and cosines leave rounding remainders or negative zeros.
    for (double azimuth = -360; azimuth <= 360; azimuth += 22.5)
        for (double elevation = -90; elevation <= 90; elevation += 15)
            for (double distance : {0.0, 1.0, 11.0, 250.0}) {
                SCOPED_TRACE(testing::Message() << azimuth << ", " << elevation << ", " << distance);
                const THMatrix m = ViewingMatrix(coordSpherical, DegToRad(azimuth), DegToRad(elevation), distance,
                                                 10, 10, 30);
                ASSERT_EQ(m.Size, 4);
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        ASSERT_TRUE(std::isfinite(m.Elements[i][j]));
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(m.Elements[i][3], 0.0);
                EXPECT_EQ(m.Elements[3][3], 1.0);
                ExpectPositiveZero(m.Elements[3][0]);
                ExpectPositiveZero(m.Elements[3][1]);
                // At distance 0 the tolerance is 0 as well, so the entry must then be exactly 0.
                EXPECT_NEAR(m.Elements[3][2], distance, 1e-12 * distance);
                ExpectNoNegativeZero(m);
            }
}

// A spherical eye keeps its viewing direction at distance 0, as the angles are given separately.
// The cartesian eye at the origin has none and is listed among the errors below.
TEST(ViewingMatrix, withTheEyeAtTheOriginHasNoTranslation)
{
    const THMatrix m = ViewingMatrix(coordSpherical, 0, 0, 0, 10, 10, 30);
    EXPECT_EQ(m.Elements[3][0], 0.0);
    EXPECT_EQ(m.Elements[3][1], 0.0);
    EXPECT_EQ(m.Elements[3][2], 0.0);
    EXPECT_EQ(m.Elements[3][3], 1.0);
    ExpectComponents(Transform(MakeVector3D(0, 0, 0), m), MakeVector3D(0, 0, 0));
}

struct ViewErrorCase {
    const char* name;
    TCoordKind kind;
    double e1, e2, e3, W, H, D;
    // Name of the expected error's kind, compared with the Kind that RaisedBy reports.
    const char* raised;
};

class ViewingMatrixErrors : public testing::TestWithParam<ViewErrorCase> {};

TEST_P(ViewingMatrixErrors, raiseTheirErrorInsteadOfReturningAMatrix)
{
    const ViewErrorCase& c = GetParam();
    EXPECT_EQ(RaisedBy([&] { ViewingMatrix(c.kind, c.e1, c.e2, c.e3, c.W, c.H, c.D); }).Kind, c.raised);
}

// The kinds follow floating-point division: 60 / 0 is EZeroDivide, 0 / 0 is EInvalidOp. A
// cartesian eye on the z axis has horizontal distance 0, hence 0 / 0, and that wins over a zero
// width. Squares can underflow too: 1e-170 squared is 0, which leaves a nonzero y over 0 and so
// EZeroDivide, while x = 1e-200 with y = 0 expects EInvalidOp. Overflow comes from 2e10 / 1e-300
// or from squaring 1e200, both beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(Cases, ViewingMatrixErrors,
    testing::Values(
        ViewErrorCase{"sphericalZeroWidth", coordSpherical, 0.5, 0.5, 10, 0, 10, 30, "EZeroDivide"},
        ViewErrorCase{"sphericalZeroHeight", coordSpherical, 0.5, 0.5, 10, 10, 0, 30, "EZeroDivide"},
        ViewErrorCase{"sphericalNegativeZeroWidth", coordSpherical, 0.5, 0.5, 10, -0.0, 10, 30, "EZeroDivide"},
        ViewErrorCase{"sphericalZeroScreen", coordSpherical, 0.5, 0.5, 10, 0, 0, 30, "EZeroDivide"},
        ViewErrorCase{"cartesianZeroWidth", coordCartesian, 3, 4, 5, 0, 10, 30, "EZeroDivide"},
        ViewErrorCase{"cartesianZeroHeight", coordCartesian, 3, 4, 5, 10, 0, 30, "EZeroDivide"},
        ViewErrorCase{"sphericalAllZero", coordSpherical, 0.5, 0.5, 10, 0, 0, 0, "EInvalidOp"},
        ViewErrorCase{"cartesianAllZero", coordCartesian, 3, 4, 5, 0, 0, 0, "EInvalidOp"},
        ViewErrorCase{"zeroWidthAndDistance", coordSpherical, 0.5, 0.5, 10, 0, 10, 0, "EInvalidOp"},
        ViewErrorCase{"zeroHeightAndDistance", coordSpherical, 0.5, 0.5, 10, 10, 0, 0, "EInvalidOp"},
        ViewErrorCase{"cartesianEyeAbove", coordCartesian, 0, 0, 5, 10, 10, 30, "EInvalidOp"},
        ViewErrorCase{"cartesianEyeBelow", coordCartesian, 0, 0, -5, 10, 10, 30, "EInvalidOp"},
        ViewErrorCase{"cartesianEyeAtTheOrigin", coordCartesian, 0, 0, 0, 10, 10, 30, "EInvalidOp"},
        ViewErrorCase{"cartesianEyeOnTheAxisWithZeroWidth", coordCartesian, 0, 0, 5, 0, 10, 30, "EInvalidOp"},
        ViewErrorCase{"cartesianEyeWhoseSquareUnderflows", coordCartesian, 1e-200, 0, 5, 10, 10, 30,
                      "EInvalidOp"},
        ViewErrorCase{"cartesianEyeWhoseYSquareUnderflows", coordCartesian, 0, 1e-170, 5, 10, 10, 30,
                      "EZeroDivide"},
        ViewErrorCase{"cylindricalKind", coordCylindrical, 0.5, 0.5, 10, 10, 10, 30, "EMatrixError"},
        ViewErrorCase{"unknownKind", static_cast<TCoordKind>(9), 0.5, 0.5, 10, 10, 10, 30, "EMatrixError"},
        ViewErrorCase{"tinyWidth", coordSpherical, 0.5, 0.5, 10, 1e-300, 10, 1e10, "EOverflow"},
        ViewErrorCase{"cartesianFarAlongX", coordCartesian, 1e200, 0, 0, 10, 10, 30, "EOverflow"},
        ViewErrorCase{"cartesianFarAlongY", coordCartesian, 0, -1e200, 1, 10, 10, 30, "EOverflow"},
        ViewErrorCase{"cartesianFarAlongZ", coordCartesian, 1, 1, 1e200, 10, 10, 30, "EOverflow"}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

TEST(ViewingMatrix, floatingPointErrorsCarryTheirFixedMessages)
{
    EXPECT_EQ(RaisedBy([] { ViewingMatrix(coordSpherical, 0, 0, 10, 0, 10, 30); }).Message,
              "Floating point division by zero");
    EXPECT_EQ(RaisedBy([] { ViewingMatrix(coordCartesian, 0, 0, 5, 10, 10, 30); }).Message,
              "Invalid floating point operation");
}

struct ConvertCase {
    const char* name;
    TCoordKind kind;
    // The first number of a THVector is its Size: 4 for x, y, z, w and 3 for x, y, w, which is why
    // the 7 that must survive stands third in the plane cases.
    THVector v, expected;
};

class CoordsToCartesianCases : public testing::TestWithParam<ConvertCase> {};

TEST_P(CoordsToCartesianCases, convertWithoutSnappingAndKeepTheTag)
{
    ExpectComponents(CoordsToCartesian(GetParam().kind, GetParam().v), GetParam().expected);
}

// Spherical input here is radius, azimuth from positive x, then the angle down from positive z,
// unlike the eye's azimuth from negative y, elevation and distance last. So (2, 0.3, 0) is
// straight up at (0, 0, 2). Remainders are expected as they fall: radius 2 at angle Pi gives y = 2
// * sin(Pi), about 2.4e-16, not 0. In the plane, spherical and cylindrical both mean polar.
INSTANTIATE_TEST_SUITE_P(Cases, CoordsToCartesianCases,
    testing::Values(
        ConvertCase{"cartesianSpaceUnchanged", coordCartesian, THVector{4, {1, -2, 3, 7}}, THVector{4, {1, -2, 3, 7}}},
        ConvertCase{"cartesianPlaneUnchanged", coordCartesian, THVector{3, {1, 2, 5, 0}}, THVector{3, {1, 2, 5, 0}}},
        ConvertCase{"cartesianMarkerUnchanged", coordCartesian, THVector{1, {9, 8, 7, 6}}, THVector{1, {9, 8, 7, 6}}},
        ConvertCase{"sphericalStraightUp", coordSpherical, MakeVector3D(2, 0.3, 0), MakeVector3D(0, 0, 2)},
        ConvertCase{"sphericalStraightUpAnyAzimuth", coordSpherical, MakeVector3D(2, 2.5, 0), MakeVector3D(0, 0, 2)},
        ConvertCase{"sphericalOnTheEquator", coordSpherical, MakeVector3D(1, 0, HalfPi),
                    MakeVector3D(1, 0, 6.123233995736766e-17)},
        ConvertCase{"sphericalStraightDown", coordSpherical, MakeVector3D(3, 0, Pi), MakeVector3D(3 * std::sin(Pi), 0, -3)},
        ConvertCase{"sphericalKeepsW", coordSpherical, THVector{4, {2, 0, 0, 7}}, THVector{4, {0, 0, 2, 7}}},
        ConvertCase{"sphericalZeroRadius", coordSpherical, MakeVector3D(0, 1.3, 2.1), MakeVector3D(0, 0, 0)},
        ConvertCase{"sphericalPlaneIsPolar", coordSpherical, MakeVector2D(2, Pi),
                    MakeVector2D(-2, 2.4492935982947064e-16)},
        ConvertCase{"sphericalPlaneKeepsW", coordSpherical, THVector{3, {2, 0, 7, 0}}, THVector{3, {2, 0, 7, 0}}},
        ConvertCase{"cylindricalPlaneIsPolar", coordCylindrical, MakeVector2D(2, Pi),
                    MakeVector2D(-2, 2.4492935982947064e-16)},
        ConvertCase{"cylindricalSpace", coordCylindrical, MakeVector3D(2, Pi, 5),
                    MakeVector3D(-2, 2.4492935982947064e-16, 5)},
        ConvertCase{"cylindricalKeepsW", coordCylindrical, THVector{4, {2, 0, 5, 7}}, THVector{4, {2, 0, 5, 7}}},
        ConvertCase{"cylindricalZeroRadius", coordCylindrical, MakeVector3D(0, 1.3, 4), MakeVector3D(0, 0, 4)},
        ConvertCase{"polarZeroRadius", coordCylindrical, MakeVector2D(0, 1.3), MakeVector2D(0, 0)}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

TEST(CoordsToCartesian, placesPointsAtTheirRadiusAndAngles)
{
    // Read the angles back from the cartesian result.
    const THVector s = CoordsToCartesian(coordSpherical, MakeVector3D(3, 0.6, 1.1));
    EXPECT_NEAR(std::sqrt(s.Elements[0] * s.Elements[0] + s.Elements[1] * s.Elements[1] + s.Elements[2] * s.Elements[2]),
                3, 1e-14);
    // Reading an angle back works only inside the range of the inverse function: -Pi to Pi for
    // atan2, 0 to Pi for acos. The inputs 0.6, 1.1 and -2.2 are within it; an azimuth of 4 would
    // come back as 4 - 2 * Pi.
    EXPECT_NEAR(std::atan2(s.Elements[1], s.Elements[0]), 0.6, 1e-14);
    EXPECT_NEAR(std::acos(s.Elements[2] / 3), 1.1, 1e-14);

    const THVector c = CoordsToCartesian(coordCylindrical, MakeVector3D(2.5, -2.2, 4));
    EXPECT_NEAR(std::hypot(c.Elements[0], c.Elements[1]), 2.5, 1e-14);
    EXPECT_NEAR(std::atan2(c.Elements[1], c.Elements[0]), -2.2, 1e-14);
    // The height is not touched by the conversion, so it is compared exactly.
    EXPECT_EQ(c.Elements[2], 4.0);
}

} // namespace
} // namespace vexilo
