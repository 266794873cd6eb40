/*
 * Checks how vector and matrix records are made, added, transformed and multiplied, in the plane
 * (Size 3) and in space (Size 4). A point is a row vector whose last element is w, so it stands
 * left of the matrix and a translation sits in the bottom row. The makers and VectorAdd keep tiny
 * values, while Transform and MultiplyMatrices turn a finished sum smaller in magnitude than 1e-6
 * into +0.0. Failing calls go through RaisedBy, which turns the exception into a kind and a
 * message to compare. Results are compared exactly unless a test says otherwise, so expected
 * values must be the very doubles the library computes.
 */
#include "GraphicsMathLibrary.h"

#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace math_testing;

TEST(MakeVector, buildsAPlaneVectorWithTagThreeAndWOne)
{
    // Size counts w, so a plane vector has tag 3 and its w is at index 2. The fourth element lies
    // outside the record and is not checked.
    const THVector v = MakeVector2D(2, 3);
    EXPECT_EQ(v.Size, 3);
    EXPECT_EQ(v.Elements[0], 2.0);
    EXPECT_EQ(v.Elements[1], 3.0);
    EXPECT_EQ(v.Elements[2], 1.0);
}

TEST(MakeVector, buildsASpaceVectorWithTagFourAndWOne)
{
    const THVector v = MakeVector3D(-1.5, 2, 1e300);
    EXPECT_EQ(v.Size, 4);
    EXPECT_EQ(v.Elements[0], -1.5);
    EXPECT_EQ(v.Elements[1], 2.0);
    EXPECT_EQ(v.Elements[2], 1e300);
    EXPECT_EQ(v.Elements[3], 1.0);
}

TEST(MakeVector, storesTinyValuesAndNegativeZeroExactly)
{
    // These values lie below the 1e-6 at which products snap to zero, so a maker that snapped
    // would fail here. The zero needs signbit because -0.0 == 0.0 holds and EXPECT_EQ would accept
    // either.
    const THVector plane = MakeVector2D(1e-9, -0.0);
    EXPECT_EQ(plane.Elements[0], 1e-9);
    EXPECT_TRUE(std::signbit(plane.Elements[1]));

    const THVector space = MakeVector3D(-5e-7, 9.99e-7, -0.0);
    EXPECT_EQ(space.Elements[0], -5e-7);
    EXPECT_EQ(space.Elements[1], 9.99e-7);
    EXPECT_TRUE(std::signbit(space.Elements[2]));
}

TEST(MakeMatrix, fillsThePlaneMatrixRowByRow)
{
    const THMatrix m = MakeMatrix2D(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.Size, 3);
    // The arguments count up from 1, so the expected entry follows from its position: row 1,
    // column 2 must hold 3 * 1 + 2 + 1 = 6. Swapped rows and columns would give 8 there.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m.Elements[i][j], 3 * i + j + 1) << i << ", " << j;
}

TEST(MakeMatrix, fillsTheSpaceMatrixRowByRow)
{
    const THMatrix m = MakeMatrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.Size, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.Elements[i][j], 4 * i + j + 1) << i << ", " << j;
}

TEST(MakeMatrix, storesTinyValuesExactly)
{
    const THMatrix plane = MakeMatrix2D(1e-9, 0, 0, 0, -5e-7, 0, 0, 0, -0.0);
    EXPECT_EQ(plane.Elements[0][0], 1e-9);
    EXPECT_EQ(plane.Elements[1][1], -5e-7);
    EXPECT_TRUE(std::signbit(plane.Elements[2][2]));

    const THMatrix space = MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3e-7, -9e-7, -0.0, 1);
    EXPECT_EQ(space.Elements[3][0], 3e-7);
    EXPECT_EQ(space.Elements[3][1], -9e-7);
    EXPECT_TRUE(std::signbit(space.Elements[3][2]));
}

// The name becomes part of the googletest test name through CaseName, so it must be unique within
// its suite and hold only letters, digits and underscores.
struct AddCase {
    const char* name;
    THVector a, b, expected;
};

class VectorAddSums : public testing::TestWithParam<AddCase> {};

TEST_P(VectorAddSums, addsTheCoordinatesAndSetsWToOne)
{
    // ExpectComponents compares Size and then as many elements as Size says, so w is checked too,
    // but a plane record's fourth element is not.
    ExpectComponents(VectorAdd(GetParam().a, GetParam().b), GetParam().expected);
}

// The cases with odd w values show that w is set and not summed: 3 + -4 would give -1 and 0.5 + 2
// would give 2.5, yet 1 is expected. The 9 in the plane record lies beyond its three elements. The
// tiny sums must survive, unlike those in SumSnapping, and DBL_MAX + -DBL_MAX must come out as 0
// without an overflow.
INSTANTIATE_TEST_SUITE_P(Cases, VectorAddSums,
    testing::Values(
        AddCase{"space", MakeVector3D(1, 2, 3), MakeVector3D(10, 20, 30), MakeVector3D(11, 22, 33)},
        AddCase{"plane", MakeVector2D(1, 2), MakeVector2D(3, 4), MakeVector2D(4, 6)},
        AddCase{"spaceWsAreNotAdded", THVector{4, {1, 1, 1, 3}}, THVector{4, {2, -2, 2, -4}},
                MakeVector3D(3, -1, 3)},
        AddCase{"planeWsAreNotAdded", THVector{3, {1, 2, 0.5, 9}}, THVector{3, {1, 1, 2, 0}},
                MakeVector2D(2, 3)},
        AddCase{"tinySumIsNotSnapped", MakeVector3D(1e-7, 0, 0), MakeVector3D(0, 0, 0),
                MakeVector3D(1e-7, 0, 0)},
        AddCase{"negativeTinySumsAreNotSnapped", MakeVector2D(-1e-7, 0), MakeVector2D(0, -5e-7),
                MakeVector2D(-1e-7, -5e-7)},
        AddCase{"largestFiniteValuesStillAdd", MakeVector3D(DBL_MAX, -DBL_MAX, DBL_MAX),
                MakeVector3D(0, DBL_MAX, -DBL_MAX), MakeVector3D(DBL_MAX, 0, 0)}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

struct MismatchCase {
    const char* name;
    THVector a, b;
};

class VectorAddMismatch : public testing::TestWithParam<MismatchCase> {};

TEST_P(VectorAddMismatch, raisesVectorErrorWithItsMessage)
{
    // GetParam is a static member of the googletest fixture, so the lambda can call it without
    // capturing anything.
    const Raised raised = RaisedBy([] { VectorAdd(GetParam().a, GetParam().b); });
    EXPECT_EQ(raised.Kind, "EVectorError");
    EXPECT_EQ(raised.Message, "Vector Addition Mismatch");
}

// Equal tags are not enough for an addition: two vectors both tagged 0, 1, 2 or 5 are refused just
// as a plane and a space vector are. MultiplyMatrices is laxer and accepts two matrices both
// tagged 1.
INSTANTIATE_TEST_SUITE_P(Cases, VectorAddMismatch,
    testing::Values(
        MismatchCase{"planeAndSpace", MakeVector2D(1, 2), MakeVector3D(1, 2, 3)},
        MismatchCase{"spaceAndPlane", MakeVector3D(1, 2, 3), MakeVector2D(1, 2)},
        MismatchCase{"bothMarkedOne", THVector{1, {1, 2, 3, 4}}, THVector{1, {1, 2, 3, 4}}},
        MismatchCase{"bothSizeTwo", THVector{2, {1, 2, 3, 4}}, THVector{2, {1, 2, 3, 4}}},
        MismatchCase{"bothSizeFive", THVector{5, {1, 2, 3, 4}}, THVector{5, {1, 2, 3, 4}}},
        MismatchCase{"bothSizeZero", THVector{0, {1, 2, 3, 4}}, THVector{0, {1, 2, 3, 4}}},
        MismatchCase{"spaceAndMarker", MakeVector3D(1, 2, 3), THVector{1, {1, 2, 3, 4}}}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

TEST(VectorAdd, raisesOverflowInsteadOfReturningAnInfinity)
{
    // Both inputs are finite, but 1.7e308 + 1e308 = 2.7e308 exceeds DBL_MAX, about 1.8e308. The
    // next two calls overflow towards minus infinity in z and in the plane's y, so one check on x
    // alone would not do.
    EXPECT_EQ(RaisedBy([] { VectorAdd(MakeVector3D(1.7e308, 0, 0), MakeVector3D(1e308, 0, 0)); }).Kind,
              "EOverflow");
    EXPECT_EQ(RaisedBy([] { VectorAdd(MakeVector3D(0, 0, -DBL_MAX), MakeVector3D(0, 0, -DBL_MAX)); }).Kind,
              "EOverflow");
    EXPECT_EQ(RaisedBy([] { VectorAdd(MakeVector2D(0, DBL_MAX), MakeVector2D(0, DBL_MAX)); }).Kind,
              "EOverflow");
}

TEST(Transform, movesASpacePointByTheTranslationRow)
{
    ExpectComponents(Transform(MakeVector3D(1, 2, 3), TranslationMatrix(MakeVector3D(10, 20, 30))),
                     MakeVector3D(11, 22, 33));
}

TEST(Transform, carriesPlanePointsThroughPlaneMatrices)
{
    ExpectComponents(Transform(MakeVector2D(1, 2), TranslationMatrix(MakeVector2D(5, 6))), MakeVector2D(6, 8));
    // The cosine of HalfPi is about 6e-17 in doubles, not 0. The exact comparison with (0, -1)
    // still holds because a sum that small leaves Transform as 0.
    ExpectComponents(Transform(MakeVector2D(1, 0), RotationMatrix(space2D, axisZ, senseDirect, HalfPi)),
                     MakeVector2D(0, -1));
    // The expected values spell out the column sums for (3, -2, 1): 3 * 1 - 2 * 3 + 5 = 2 and 3 *
    // 2 - 2 * 4 + 6 = 4.
    ExpectComponents(Transform(MakeVector2D(3, -2), MakeMatrix2D(1, 2, 0, 3, 4, 0, 5, 6, 1)),
                     MakeVector2D(3 - 6 + 5, 6 - 8 + 6));
}

TEST(Transform, multipliesTheRowVectorByTheMatrix)
{
    // (1, 2, 3, 1) times the columns of the matrix, worked by hand.
    const THMatrix m = MakeMatrix3D(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1);
    // The first coordinate is 1 * 1 + 2 * 4 + 3 * 7 + 1 * 10 = 40. Multiplying by rows instead
    // would start with 1 + 4 + 9 + 0 = 14.
    ExpectComponents(Transform(MakeVector3D(1, 2, 3), m), MakeVector3D(40, 47, 54));
}

TEST(Transform, neverReadsTheLastColumnAndAlwaysYieldsWOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN or an infinity taken into a sum would spoil it or raise an error, so finite results
    // show that the last column stays out. The 7 in the corner would show up as a w other than 1,
    // or as a division of the coordinates.
    const THMatrix space = MakeMatrix3D(1, 2, 3, nan, 4, 5, 6, inf, 7, 8, 9, -inf, 10, 11, 12, 7);
    ExpectComponents(Transform(MakeVector3D(1, 2, 3), space), MakeVector3D(40, 47, 54));

    // The same for the plane, where the corner is 0: x = 1 + 3 + 6 = 10 and y = 2 + 4 + 7 = 13,
    // with no division by a computed w.
    const THMatrix plane = MakeMatrix2D(1, 2, nan, 3, 4, 5, 6, 7, 0);
    ExpectComponents(Transform(MakeVector2D(1, 1), plane), MakeVector2D(10, 13));
}

TEST(Transform, weightsTheTranslationRowByTheVectorsW)
{
    // With w = 2 the translation counts twice: x = 1 + 2 * 10 = 21. The coordinates are not
    // divided by w afterwards, and the result's own w is 1 again, not 2.
    ExpectComponents(Transform(THVector{4, {1, 2, 3, 2}}, TranslationMatrix(MakeVector3D(10, 20, 30))),
                     MakeVector3D(21, 42, 63));
    // w = 0 is a direction: it does not move.
    ExpectComponents(Transform(THVector{3, {1, 2, 0, 0}}, TranslationMatrix(MakeVector2D(5, 6))),
                     MakeVector2D(1, 2));
}

TEST(Transform, sendsTheZeroPointToTheSnappedTranslationRow)
{
    // For (0, 0, 0, 1) each sum reduces to the bottom row's entry. The 4e-7 is below the tolerance
    // and becomes 0, while the 99 in the last column has no effect.
    const THMatrix m = MakeMatrix3D(2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 10, 0, 3, 4e-7, -5, 99);
    const THVector r = Transform(MakeVector3D(0, 0, 0), m);
    ExpectComponents(r, MakeVector3D(3, 0, -5));
    ExpectPositiveZero(r.Elements[1]);
}

TEST(Transform, mayBeAssignedToItsOwnArgument)
{
    THVector v = MakeVector3D(1, 2, 3);
    // The matrix swaps x and y and then adds 5 to x, giving x = 2 + 5 = 7 and y = 1. Were the
    // result written over v during the computation, y would be taken from the new x and become 7.
    v = Transform(v, MakeMatrix3D(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1));
    ExpectComponents(v, MakeVector3D(7, 1, 3));
}

struct TagMismatchCase {
    const char* name;
    THVector v;
    THMatrix m;
};

class TransformMismatch : public testing::TestWithParam<TagMismatchCase> {};

TEST_P(TransformMismatch, raisesMatrixErrorWithItsMessage)
{
    const Raised raised = RaisedBy([] { Transform(GetParam().v, GetParam().m); });
    EXPECT_EQ(raised.Kind, "EMatrixError");
    EXPECT_EQ(raised.Message, "Transform multiply error");
}

// The last matrix has the entries of the space identity and differs just in its tag, so the tag
// alone must cause the error.
INSTANTIATE_TEST_SUITE_P(Cases, TransformMismatch,
    testing::Values(TagMismatchCase{"planeVectorSpaceMatrix", MakeVector2D(1, 2), Identity3D()},
                    TagMismatchCase{"spaceVectorPlaneMatrix", MakeVector3D(1, 2, 3), Identity2D()},
                    TagMismatchCase{"markerVectorSpaceMatrix", THVector{1, {1, 2, 3, 4}}, Identity3D()},
                    TagMismatchCase{"spaceVectorMarkerMatrix", MakeVector3D(1, 2, 3),
                                    THMatrix{1, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

// One sum, v · column, formed once by Transform and once by MultiplyMatrices (v as the first row
// of the left matrix, the column as the first column of the right one). Both snap the whole sum.
struct SumCase {
    const char* name;
    std::array<double, 3> v;      // w = 1
    std::array<double, 4> column; // the last entry sits in the translation row
    double expected;
};

class SumSnapping : public testing::TestWithParam<SumCase> {};

TEST_P(SumSnapping, snapsTheWholeSumInTransformAndMultiplyMatrices)
{
    const SumCase& c = GetParam();
    const auto& k = c.column;
    // Column k is the first column here and v with w = 1 is the first row of left, so element
    // [0][0] of the product is the same four-term sum as the x that Transform forms.
    const THMatrix right = MakeMatrix3D(k[0], 0, 0, 0, k[1], 0, 0, 0, k[2], 0, 0, 0, k[3], 0, 0, 1);
    const THMatrix left = MakeMatrix3D(c.v[0], c.v[1], c.v[2], 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

    const double transformed = Transform(MakeVector3D(c.v[0], c.v[1], c.v[2]), right).Elements[0];
    const double multiplied = MultiplyMatrices(left, right).Elements[0][0];
    EXPECT_EQ(transformed, c.expected);
    EXPECT_EQ(multiplied, c.expected);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so an expected zero needs its sign checked
    // separately.
    if (c.expected == 0.0) {
        EXPECT_FALSE(std::signbit(transformed)) << "Transform gave -0.0";
        EXPECT_FALSE(std::signbit(multiplied)) << "MultiplyMatrices gave -0.0";
    }
}

// The comparison with the tolerance is strict: 1e-6 itself stays and the next double towards zero
// snaps. Terms are not snapped one by one: three times 4e-7 gives 1.2e-6 and stays, while 1 + (-1
// + 5e-7) leaves 5e-7 and becomes 0. In the negative-zero case all four terms are -0.0, so their
// plain sum would be -0.0 without the snap.
INSTANTIATE_TEST_SUITE_P(Cases, SumSnapping,
    testing::Values(
        SumCase{"halfTheToleranceBecomesZero", {5e-7, 0, 0}, {1, 0, 0, 0}, 0.0},
        SumCase{"justBelowTheToleranceBecomesZero", {std::nextafter(1e-6, 0.0), 0, 0}, {1, 0, 0, 0}, 0.0},
        SumCase{"theToleranceItselfStays", {1e-6, 0, 0}, {1, 0, 0, 0}, 1e-6},
        SumCase{"justAboveTheToleranceStays", {std::nextafter(1e-6, 1.0), 0, 0}, {1, 0, 0, 0},
                std::nextafter(1e-6, 1.0)},
        SumCase{"minusTheToleranceStays", {0, -1e-6, 0}, {0, 1, 0, 0}, -1e-6},
        SumCase{"smallNegativeBecomesPositiveZero", {0, 0, -9.99e-7}, {0, 0, 1, 0}, 0.0},
        SumCase{"negativeZeroTermsGivePositiveZero", {-0.0, 1, -0.0}, {1, -0.0, 1, -0.0}, 0.0},
        SumCase{"translationBelowTheToleranceSnaps", {0, 0, 0}, {0, 0, 0, 5e-7}, 0.0},
        SumCase{"translationOfMinusTheToleranceStays", {0, 0, 0}, {0, 0, 0, -1e-6}, -1e-6},
        SumCase{"tinyTermsAddingAboveTheToleranceStay", {4e-7, 4e-7, 4e-7}, {1, 1, 1, 0}, 4e-7 + 4e-7 + 4e-7},
        SumCase{"largeTermsCancellingBelowTheToleranceSnap", {1, 1, 0}, {1, -1 + 5e-7, 0, 0}, 0.0},
        SumCase{"exactCancellationGivesPositiveZero", {1, 1, 0}, {-3, 3, 0, 0}, 0.0}),
    [](const auto& testCase) { return CaseName(testCase.param.name); });

TEST(MultiplyMatrices, formsEveryEntryFromRowTimesColumn)
{
    const THMatrix a = MakeMatrix2D(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const THMatrix b = MakeMatrix2D(9, 8, 7, 6, 5, 4, 3, 2, 1);
    ExpectEntries(MultiplyMatrices(a, b), MakeMatrix2D(30, 24, 18, 84, 69, 54, 138, 114, 90));
}

TEST(MultiplyMatrices, includesTheHomogeneousRowAndColumn)
{
    const THMatrix a = MakeMatrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const THMatrix b = MakeMatrix3D(1, 0, 0, 1, 0, 2, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1);
    // Unlike Transform, the product takes in the last row and column: the first entry is 1 * 1 + 4
    // * 1 = 5, and would be 1 if the fourth term were left out.
    ExpectEntries(MultiplyMatrices(a, b),
                  MakeMatrix3D(5, 4, 9, 5, 13, 12, 21, 13, 21, 20, 33, 21, 29, 28, 45, 29));
}

TEST(MultiplyMatrices, appliesTheFirstMatrixFirst)
{
    const THMatrix move = TranslationMatrix(MakeVector3D(1, 2, 3));
    const THMatrix grow = ScalingMatrix(MakeVector3D(2, 2, 2));
    const THVector origin = MakeVector3D(0, 0, 0);
    // Moving and then growing doubles the translation to (2, 4, 6). Growing first leaves the
    // origin in place, so the translation arrives unscaled.
    ExpectComponents(Transform(origin, MultiplyMatrices(move, grow)), MakeVector3D(2, 4, 6));
    ExpectComponents(Transform(origin, MultiplyMatrices(grow, move)), MakeVector3D(1, 2, 3));

    const THMatrix turn = RotationMatrix(space3D, axisZ, senseDirect, HalfPi); // (1, 0, 0) -> (0, -1, 0)
    const THMatrix shift = TranslationMatrix(MakeVector3D(5, 0, 0));
    const THVector x = MakeVector3D(1, 0, 0);
    ExpectComponents(Transform(x, MultiplyMatrices(turn, shift)), MakeVector3D(5, -1, 0));
    // The shift takes x to (6, 0, 0) before the turn carries it to (0, -6, 0). In the other order
    // the turned point (0, -1, 0) is moved to (5, -1, 0).
    ExpectComponents(Transform(x, MultiplyMatrices(shift, turn)), MakeVector3D(0, -6, 0));
}

TEST(MultiplyMatrices, transformingByTheProductEqualsTransformingInTurn)
{
    const THMatrix a = MultiplyMatrices(RotationMatrix(space3D, axisY, senseDirect, 0.7),
                                        TranslationMatrix(MakeVector3D(1, -2, 3)));
    const THMatrix b = MultiplyMatrices(RotationMatrix(space3D, axisX, senseInverse, 1.9),
                                        ScalingMatrix(MakeVector3D(2, 0.5, -3)));
    const THMatrix ab = MultiplyMatrices(a, b);
    for (const THVector& v : {MakeVector3D(1, 0, 0), MakeVector3D(-2, 5, 0.25), MakeVector3D(7, 7, -7)}) {
        const THVector once = Transform(v, ab);
        const THVector twice = Transform(Transform(v, a), b);
        // The two ways round at different steps, so they agree closely but not bit for bit, hence
        // the small tolerance.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(once.Elements[i], twice.Elements[i], 1e-12);
    }
}

TEST(MultiplyMatrices, byTheIdentityKeepsTheMatrixWithTinyEntriesAsPositiveZero)
{
    // The entries straddle the tolerance on both sides of zero: plus and minus 1e-6 must survive,
    // whereas 9.99e-7 in magnitude, 1e-300 and the double just below 1e-6 must vanish.
    const std::array<double, 16> entries{3, -0.0, 5e-7, -9.99e-7, 1e-6, -1e-6, -2.5, 1e-300,
                                         -1e-300, 7, std::nextafter(1e-6, 0.0), 0, 11, -4e-7, 13, 1};
    const auto& e = entries;
    const THMatrix m = MakeMatrix3D(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                                    e[12], e[13], e[14], e[15]);
    // The identity is tried on each side, because m supplies the columns of the sums in one
    // product and the rows in the other.
    for (const THMatrix& product : {MultiplyMatrices(Identity3D(), m), MultiplyMatrices(m, Identity3D())}) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const double x = e[static_cast<std::size_t>(4 * i + j)];
                EXPECT_EQ(product.Elements[i][j], std::abs(x) < DefaultTolerance ? 0.0 : x) << i << ", " << j;
            }
        // The comparison above lets -0.0 pass for 0.0, so the signs of the zeros are checked here.
        ExpectNoNegativeZero(product);
    }
}

TEST(MultiplyMatrices, mayBeAssignedToItsOwnArgument)
{
    THMatrix m = MakeMatrix2D(1, 2, 0, 3, 4, 0, 0, 0, 1);
    // Squaring in place would go wrong at once: with the first entry already overwritten by 7, the
    // next would be 7 * 2 + 2 * 4 = 22 instead of 1 * 2 + 2 * 4 = 10.
    m = MultiplyMatrices(m, m);
    ExpectEntries(m, MakeMatrix2D(7, 10, 0, 15, 22, 0, 0, 0, 1));
}

TEST(MultiplyMatrices, raisesMatrixErrorWhenTheTagsDiffer)
{
    for (const auto& [a, b] : {std::pair{Identity2D(), Identity3D()}, std::pair{Identity3D(), Identity2D()},
                               std::pair{THMatrix{1, {}}, Identity3D()}}) {
        const Raised raised = RaisedBy([&] { MultiplyMatrices(a, b); });
        EXPECT_EQ(raised.Kind, "EMatrixError");
        EXPECT_EQ(raised.Message, "MultiplyMatrices error");
    }
}

TEST(MultiplyMatrices, testsOnlyThatTheTagsAreEqual)
{
    const THMatrix marker{1, {{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // RaisedBy answers "nothing" when the call returns normally. Tag 1 is neither plane nor space,
    // yet two equal tags pass; the entries of the result are not checked.
    EXPECT_EQ(RaisedBy([&] { MultiplyMatrices(marker, marker); }).Kind, "nothing");
}

TEST(Overflow, raisesOverflowWhenATransformSumIsTooLarge)
{
    const THMatrix huge = ScalingMatrix(MakeVector3D(1e200, 1e200, 1e200));
    EXPECT_EQ(RaisedBy([&] { Transform(MakeVector3D(1e200, 0, 0), huge); }).Kind, "EOverflow");
    // Here each product is finite, DBL_MAX * 1, and it is adding the translation that overflows.
    // In the call before, the product 1e200 * 1e200 already does.
    EXPECT_EQ(RaisedBy([] { Transform(MakeVector3D(DBL_MAX, 0, 0), TranslationMatrix(MakeVector3D(DBL_MAX, 0, 0))); }).Kind,
              "EOverflow");
    EXPECT_EQ(RaisedBy([] { Transform(MakeVector2D(0, -DBL_MAX), TranslationMatrix(MakeVector2D(0, -DBL_MAX))); }).Kind,
              "EOverflow");
}

TEST(Overflow, raisesOverflowEvenWhenOverflowedTermsWouldCancelToNaN)
{
    // 1e200 · 1e200 overflows to +inf and 1e200 · -1e200 to -inf; their sum is NaN, but the first
    // failing step is the overflow.
    const THMatrix opposite = MakeMatrix3D(1e200, 0, 0, 0, -1e200, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // A check made just on the finished sum for an infinity would miss this, since the sum is a
    // NaN.
    EXPECT_EQ(RaisedBy([&] { Transform(MakeVector3D(1e200, 1e200, 0), opposite); }).Kind, "EOverflow");

    const THMatrix rows = MakeMatrix3D(1e200, 1e200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    // The first row of rows meets the first column of opposite in the same two terms, so the
    // matrix product must report the overflow in the same way.
    EXPECT_EQ(RaisedBy([&] { MultiplyMatrices(rows, opposite); }).Kind, "EOverflow");
}

TEST(Overflow, raisesOverflowWhenAMatrixProductEntryIsTooLarge)
{
    const THMatrix huge = ScalingMatrix(MakeVector3D(1e200, 1, 1));
    const Raised raised = RaisedBy([&] { MultiplyMatrices(huge, huge); });
    EXPECT_EQ(raised.Kind, "EOverflow");
    EXPECT_EQ(raised.Message, "Floating point overflow");
}

TEST(Overflow, leavesLargeFiniteResultsAlone)
{
    EXPECT_EQ(Transform(MakeVector3D(DBL_MAX, 0, 0), Identity3D()).Elements[0], DBL_MAX);
    // DBL_MAX - DBL_MAX cancels to exactly 0, so values at the very limit raise nothing as long as
    // the sum stays finite.
    EXPECT_EQ(Transform(MakeVector3D(DBL_MAX, 0, 0), TranslationMatrix(MakeVector3D(-DBL_MAX, 0, 0))).Elements[0], 0.0);
    // The expected value is written as a product so that it is rounded just as the library's is;
    // the literal 1e300 could differ in the last bit.
    EXPECT_EQ(MultiplyMatrices(ScalingMatrix(MakeVector3D(1e150, 1, 1)), ScalingMatrix(MakeVector3D(1e150, 1, 1)))
                  .Elements[0][0],
              1e150 * 1e150);
}

} // namespace
} // namespace vexilo
