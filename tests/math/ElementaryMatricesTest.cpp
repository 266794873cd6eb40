/*
 * Checks the matrices that turn, scale and shift points, together with the snapping of near-zero
 * values and the conversion of degrees. Points are row vectors multiplied from the left, so a
 * displacement sits in the bottom row and the row of an axis is the image of that axis. Rotations
 * are compared both with matrices written out by hand and with turns worked out by sine and
 * cosine. Snapping depends on one tolerance shared by the whole process, so the tests that change
 * it use a fixture that restores it, and the others count on finding the default.
 */
#include "GraphicsMathLibrary.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace math_testing;

// One rotation with its matrix written row by row; the name becomes the suffix of the generated
// test.
struct RotationCase {
    const char* name;
    TSpace space;
    TAxis axis;
    TRotationSense sense;
    double angle;
    THMatrix expected;
};

class RotationQuarterTurns : public testing::TestWithParam<RotationCase> {};

// The cosine of HalfPi comes out near 6e-17 in doubles, not 0, so the zeros of a quarter turn
// depend on snapping inside RotationMatrix.
TEST_P(RotationQuarterTurns, haveExactZerosAndTheSignsOfAClockwiseTurn)
{
    const RotationCase& c = GetParam();
    ExpectEntries(RotationMatrix(c.space, c.axis, c.sense, c.angle), c.expected);
}

// Row i is where axis i goes: in spaceYDirect the third row is (-1, 0, 0), so z turns to -x. A
// direct turn of three quarters must equal the inverse quarter turn, and so must a direct turn by
// minus a quarter.
INSTANTIATE_TEST_SUITE_P(Cases, RotationQuarterTurns,
    testing::Values(
        RotationCase{"spaceZDirect", space3D, axisZ, senseDirect, HalfPi,
                     MakeMatrix3D(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        RotationCase{"spaceZInverse", space3D, axisZ, senseInverse, HalfPi,
                     MakeMatrix3D(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        RotationCase{"spaceXDirect", space3D, axisX, senseDirect, HalfPi,
                     MakeMatrix3D(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1)},
        RotationCase{"spaceXInverse", space3D, axisX, senseInverse, HalfPi,
                     MakeMatrix3D(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1)},
        RotationCase{"spaceYDirect", space3D, axisY, senseDirect, HalfPi,
                     MakeMatrix3D(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1)},
        RotationCase{"spaceYInverse", space3D, axisY, senseInverse, HalfPi,
                     MakeMatrix3D(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
        RotationCase{"spaceYThreeQuarters", space3D, axisY, senseDirect, 3 * HalfPi,
                     MakeMatrix3D(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
        RotationCase{"spaceXMinusQuarter", space3D, axisX, senseDirect, -HalfPi,
                     MakeMatrix3D(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1)},
        RotationCase{"spaceZHalfTurn", space3D, axisZ, senseDirect, Pi,
                     MakeMatrix3D(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        RotationCase{"planeZDirect", space2D, axisZ, senseDirect, HalfPi, MakeMatrix2D(0, -1, 0, 1, 0, 0, 0, 0, 1)},
        RotationCase{"planeZInverse", space2D, axisZ, senseInverse, HalfPi, MakeMatrix2D(0, 1, 0, -1, 0, 0, 0, 0, 1)},
        RotationCase{"planeZHalfTurnInverse", space2D, axisZ, senseInverse, Pi,
                     MakeMatrix2D(-1, 0, 0, 0, -1, 0, 0, 0, 1)}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

struct AxisCase {
    const char* name;
    TSpace space;
    TAxis axis;
};

// The plane appears with Z alone, since RotationMatrix refuses X and Y there. Each test of
// RotationAxes runs once per entry.
const AxisCase ValidAxes[] = {
    {"planeZ", space2D, axisZ}, {"spaceX", space3D, axisX}, {"spaceY", space3D, axisY}, {"spaceZ", space3D, axisZ}};

class RotationAxes : public testing::TestWithParam<AxisCase> {
protected:
    THVector Point(std::array<double, 3> p) const
    {
        // The plane drops the third coordinate, which is why its callers must keep that one at 0.
        return GetParam().space == space2D ? MakeVector2D(p[0], p[1]) : MakeVector3D(p[0], p[1], p[2]);
    }
};

TEST_P(RotationAxes, turnPointsClockwiseAsSeenFromThePositiveAxis)
{
    // The two other axes in right-handed order (a, b): counterclockwise runs from a toward b, so a
    // clockwise turn by t carries the angle alpha in the (a, b) plane to alpha - t.
    const AxisCase& c = GetParam();
    // Taking the axes cyclically gives the right-handed pair for each axis: Z gives (x, y), X
    // gives (y, z) and Y gives (z, x), not (x, z), which would reverse the turn.
    const std::size_t a = (c.axis + 1u) % 3, b = (c.axis + 2u) % 3;
    // The nonzero coordinate along the axis shows in space that a turn leaves it alone.
    const double alpha = 0.7, radius = 2.0, along = c.space == space2D ? 0.0 : 0.3;
    for (double t : {0.3, -1.1, 2.8, HalfPi}) {
        std::array<double, 3> from{}, to{};
        from[a] = radius * std::cos(alpha);
        from[b] = radius * std::sin(alpha);
        from[std::size_t{c.axis}] = along;
        // With t = 0.3 the angle falls from 0.7 to 0.4; with t = -1.1 it grows to 1.8,
        // counterclockwise.
        to[a] = radius * std::cos(alpha - t);
        to[b] = radius * std::sin(alpha - t);
        to[std::size_t{c.axis}] = along;
        const THVector turned = Transform(Point(from), RotationMatrix(c.space, c.axis, senseDirect, t));
        const THVector expected = Point(to);
        ASSERT_EQ(turned.Size, expected.Size);
        // The last component is the homogeneous one, so the loop stops before it: at x and y for
        // size 3, at x, y and z for size 4. It must be exactly 1, without a margin.
        for (int i = 0; i < expected.Size - 1; ++i)
            EXPECT_NEAR(turned.Elements[i], expected.Elements[i], 1e-12) << "t = " << t << ", component " << i;
        EXPECT_EQ(turned.Elements[expected.Size - 1], 1.0);
    }
}

TEST_P(RotationAxes, byZeroIsTheIdentityInBothSenses)
{
    const AxisCase& c = GetParam();
    const THMatrix identity = c.space == space2D ? Identity2D() : Identity3D();
    ExpectEntries(RotationMatrix(c.space, c.axis, senseDirect, 0.0), identity);
    ExpectEntries(RotationMatrix(c.space, c.axis, senseInverse, 0.0), identity);
}

TEST_P(RotationAxes, inverseSenseEqualsDirectSenseWithTheAngleNegated)
{
    const AxisCase& c = GetParam();
    // The angles include both signs and 7.0, which is more than a full turn.
    for (double angle : {0.3, -1.2, HalfPi, 2.5, 7.0, -Pi})
        ExpectEntries(RotationMatrix(c.space, c.axis, senseInverse, angle),
                      RotationMatrix(c.space, c.axis, senseDirect, -angle));
}

// The sine of 5e-7 lies below the default tolerance of 1e-6 and becomes 0, while the cosine, about
// 1 - 1.25e-13, must stay as computed and not be rounded to 1. The matrix is therefore not quite
// the identity.
TEST_P(RotationAxes, snapTheSineOfATinyAngleToZero)
{
    const AxisCase& c = GetParam();
    const THMatrix m = RotationMatrix(c.space, c.axis, senseDirect, 5e-7);
    const int a = c.space == space2D ? 0 : (c.axis + 1) % 3, b = c.space == space2D ? 1 : (c.axis + 2) % 3;
    EXPECT_EQ(m.Elements[a][b], 0.0);
    EXPECT_EQ(m.Elements[b][a], 0.0);
    EXPECT_EQ(m.Elements[a][a], std::cos(5e-7));
}

INSTANTIATE_TEST_SUITE_P(Axes, RotationAxes, testing::ValuesIn(ValidAxes),
                         [](const auto& testCase) { return CaseName(testCase.param.name); });

// Angle 0 is refused too, although it would give the identity: the axis decides, whatever the
// angle or sense. The message is compared whole, including its two spaces.
TEST(RotationMatrix, refusesPlaneTurnsAboutXOrY)
{
    for (TAxis axis : {axisX, axisY})
        for (TRotationSense sense : {senseDirect, senseInverse})
            for (double angle : {0.0, 1.0, -HalfPi}) {
                const Raised raised = RaisedBy([=] { RotationMatrix(space2D, axis, sense, angle); });
                EXPECT_EQ(raised.Kind, "EMatrixError");
                EXPECT_EQ(raised.Message, "Invalid 2D rotation matrix.  Specify axisZ");
            }
}

TEST(ScalingMatrix, putsTheFactorsOnTheDiagonalAndOneLast)
{
    ExpectEntries(ScalingMatrix(MakeVector2D(2, 3)), MakeMatrix2D(2, 0, 0, 0, 3, 0, 0, 0, 1));
    ExpectEntries(ScalingMatrix(MakeVector3D(2, 3, 4)), MakeMatrix3D(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    // The size tag picks the matrix, 3 for the plane and 4 for space. The vector's own last
    // component, here 9, is ignored and the corner stays 1.
    ExpectEntries(ScalingMatrix(THVector{4, {2, 3, 4, 9}}),
                  MakeMatrix3D(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    ExpectEntries(ScalingMatrix(THVector{3, {2, 3, 0, 0}}), MakeMatrix2D(2, 0, 0, 0, 3, 0, 0, 0, 1));
}

// The corner of 1 survives a scale of zero, so the result is still a proper point, with last
// component 1.
TEST(ScalingMatrix, byZeroSendsEveryPointToTheOrigin)
{
    const THMatrix collapse = ScalingMatrix(MakeVector3D(0, 0, 0));
    ExpectEntries(collapse, MakeMatrix3D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    for (const THVector& v : {MakeVector3D(5, -6, 7), MakeVector3D(-1e9, 1e-9, 0)})
        ExpectComponents(Transform(v, collapse), MakeVector3D(0, 0, 0));
}

// Both small factors are below the tolerance of 1e-6 and would turn into 0 if the matrix were
// snapped as a rotation is.
TEST(ScalingMatrix, copiesTinyFactorsWithoutSnapping)
{
    const THMatrix m = ScalingMatrix(MakeVector3D(1e-9, -5e-7, 1));
    EXPECT_EQ(m.Elements[0][0], 1e-9);
    EXPECT_EQ(m.Elements[1][1], -5e-7);
}

TEST(TranslationMatrix, putsTheDisplacementInTheBottomRow)
{
    ExpectEntries(TranslationMatrix(MakeVector2D(5, 6)), MakeMatrix2D(1, 0, 0, 0, 1, 0, 5, 6, 1));
    ExpectEntries(TranslationMatrix(MakeVector3D(7, 8, 9)),
                  MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1));
    // A last component of 0 must not reach the corner, which stays 1.
    ExpectEntries(TranslationMatrix(THVector{4, {7, 8, 9, 0}}),
                  MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1));
}

TEST(TranslationMatrix, ofTheZeroVectorIsTheIdentity)
{
    ExpectEntries(TranslationMatrix(MakeVector2D(0, 0)), Identity2D());
    ExpectEntries(TranslationMatrix(MakeVector3D(0, 0, 0)), Identity3D());
}

TEST(TranslationMatrix, copiesTinyDisplacementsWithoutSnapping)
{
    const THMatrix m = TranslationMatrix(MakeVector3D(5e-7, -5e-7, 1e-300));
    EXPECT_EQ(m.Elements[3][0], 5e-7);
    EXPECT_EQ(m.Elements[3][1], -5e-7);
    EXPECT_EQ(m.Elements[3][2], 1e-300);
}

// Size 1 is neither a plane nor a space vector, and the casts make a space and an axis one past
// the last valid value. Each must raise EMatrixError.
TEST(ElementaryMatrices, refuseSizesAndAxesOutsideTheirRange)
{
    const THVector marker{1, {1, 2, 3, 4}};
    EXPECT_EQ(RaisedBy([&] { ScalingMatrix(marker); }).Kind, "EMatrixError");
    EXPECT_EQ(RaisedBy([&] { TranslationMatrix(marker); }).Kind, "EMatrixError");
    EXPECT_EQ(RaisedBy([] { RotationMatrix(static_cast<TSpace>(2), axisZ, senseDirect, 1); }).Kind, "EMatrixError");
    EXPECT_EQ(RaisedBy([] { RotationMatrix(space3D, static_cast<TAxis>(3), senseDirect, 1); }).Kind, "EMatrixError");
}

struct SnapCase {
    const char* name;
    double x, expected;
};

class SnapToZeroDefault : public testing::TestWithParam<SnapCase> {};

// EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is compared separately.
TEST_P(SnapToZeroDefault, snapsOnlyMagnitudesStrictlyBelowTheToleranceToPositiveZero)
{
    const double snapped = SnapToZero(GetParam().x);
    EXPECT_EQ(snapped, GetParam().expected);
    EXPECT_EQ(std::signbit(snapped), std::signbit(GetParam().expected));
}

// The nextafter cases take the doubles right beside the tolerance on the side of zero, so they fix
// the comparison as strict: 1e-6 stays, its neighbour becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, SnapToZeroDefault,
    testing::Values(SnapCase{"toleranceStays", 1e-6, 1e-6},
                    SnapCase{"minusToleranceStays", -1e-6, -1e-6},
                    SnapCase{"justBelowBecomesZero", 9.99e-7, 0.0},
                    SnapCase{"negativeJustBelowBecomesPositiveZero", -9.99e-7, 0.0},
                    SnapCase{"nextBelowToleranceBecomesZero", std::nextafter(1e-6, 0.0), 0.0},
                    SnapCase{"nextAboveMinusToleranceBecomesZero", std::nextafter(-1e-6, 0.0), 0.0},
                    SnapCase{"halfToleranceBecomesZero", 5e-7, 0.0},
                    SnapCase{"negativeZeroBecomesPositiveZero", -0.0, 0.0},
                    SnapCase{"tiniestNegativeBecomesPositiveZero", -std::numeric_limits<double>::denorm_min(), 0.0},
                    SnapCase{"oneStays", 1.0, 1.0},
                    SnapCase{"hugeNegativeStays", -1e300, -1e300}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

// Every test that moves the tolerance puts the process-wide default back.
class ZeroTolerance : public testing::Test {
protected:
    // GoogleTest calls this after a failed assertion as well, so a failure here does not spread to
    // later tests in the same process.
    void TearDown() override { SetZeroTolerance(DefaultTolerance); }
};

TEST_F(ZeroTolerance, isOneMillionthUntilSomebodyChangesIt)
{
    // The qualification is needed: inside the test, the plain name means the fixture class and not
    // the variable.
    EXPECT_EQ(vexilo::ZeroTolerance, DefaultTolerance);
}

TEST_F(ZeroTolerance, ofZeroSnapsNothing)
{
    // No magnitude is strictly below 0, so even the residue of cos(HalfPi) stays in the rotation
    // matrix.
    SetZeroTolerance(0);
    EXPECT_EQ(vexilo::ZeroTolerance, 0.0);
    EXPECT_EQ(SnapToZero(5e-7), 5e-7);
    EXPECT_EQ(SnapToZero(-1e-300), -1e-300);
    EXPECT_EQ(Transform(MakeVector3D(5e-7, 0, 0), Identity3D()).Elements[0], 5e-7);
    EXPECT_EQ(RotationMatrix(space3D, axisZ, senseDirect, HalfPi).Elements[0][0], std::cos(HalfPi));
}

TEST_F(ZeroTolerance, belowZeroSnapsNothing)
{
    // The sign of the tolerance counts: if its magnitude of 1 were used, 0.5 would become 0.
    SetZeroTolerance(-1);
    EXPECT_EQ(SnapToZero(0.5), 0.5);
    EXPECT_EQ(SnapToZero(-1e-9), -1e-9);
}

TEST_F(ZeroTolerance, ofAnotherValueMovesTheThresholdOfEverySnap)
{
    // Transform, MultiplyMatrices and RotationMatrix must all read the current tolerance.
    // ScalingMatrix copies 0.005 unchanged, so the zero in the product comes from the
    // multiplication. The sine of 0.005 is just under 0.005 and is snapped too.
    SetZeroTolerance(0.01);
    EXPECT_EQ(SnapToZero(0.01), 0.01);
    EXPECT_EQ(SnapToZero(-0.0099), 0.0);
    EXPECT_EQ(Transform(MakeVector3D(0.005, 0.5, 0), Identity3D()).Elements[0], 0.0);
    EXPECT_EQ(MultiplyMatrices(ScalingMatrix(MakeVector3D(0.005, 1, 1)), Identity3D()).Elements[0][0], 0.0);
    EXPECT_EQ(RotationMatrix(space2D, axisZ, senseDirect, 0.005).Elements[1][0], 0.0);
}

TEST(DegToRad, convertsWithTheFactorPiOver180)
{
    EXPECT_EQ(DegToRad(180), 3.141592653589793);
    EXPECT_EQ(DegToRad(90), 1.5707963267948966);
    EXPECT_EQ(DegToRad(0), 0.0);
    EXPECT_EQ(DegToRad(-180), -3.141592653589793);
    EXPECT_EQ(DegToRad(360), 6.283185307179586);
    EXPECT_EQ(DegToRad(1), 0.017453292519943295);
    // Neighbouring doubles near 0.52 are about 1.1e-16 apart, so this margin still accepts only
    // the same double.
    EXPECT_NEAR(DegToRad(30), Pi / 6, 1e-16);
}

} // namespace
} // namespace vexilo
