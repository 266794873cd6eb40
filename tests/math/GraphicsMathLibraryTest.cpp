/*
 * Checks a homogeneous-coordinate math library with googletest: building vectors and matrices,
 * adding, transforming, multiplying, rotating, scaling, viewing and converting coordinates. Points
 * are row vectors multiplied from the left, so a translation sits in the bottom row and the left
 * factor of a product acts first. Tables of named cases feed parameterised tests; helpers compare
 * only the entries that a record's Size covers, and RaisedBy turns an exception into plain strings
 * so that a table can hold the expected error. The viewing tests also compute the eye's frame
 * independently and compare the library's matrix with it. The tests share one piece of global
 * state, the zero tolerance, which the fixture that changes it resets after each test.
 */
#include "GraphicsMathLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double HalfPi = std::numbers::pi / 2;
// The value the library's zero tolerance is expected to start with. The tolerance fixture restores
// it, and the identity-product test uses it to decide which entries must come back as zero.
constexpr double DefaultTolerance = 1e-6;

// googletest wants a std::string from a name generator, while the tables hold string literals. The
// names become part of the test names, so within one table they must be unique and made of
// letters, digits or underscores.
std::string CaseName(const char* name) { return name; }

THMatrix Identity2D() { return MakeMatrix2D(1, 0, 0, 0, 1, 0, 0, 0, 1); }

THMatrix Identity3D()
{
    return MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The kind and message of whatever the call raises, so that tables can name the expected error.
struct Raised {
    // Name of the exception class, or "nothing" when the call returned normally.
    std::string Kind;
    std::string Message;
};

// Runs the call and reports its outcome as data. The value the call returns is dropped, so a test
// that needs it must call the library again. An exception that none of the handlers matches passes
// through to googletest.
template <typename Call>
Raised RaisedBy(Call&& call)
{
    // Handlers are tried from top to bottom and the first match wins. A class must therefore stand
    // above any class it derives from, or the general handler would report the general name and
    // the tables that expect, say, EOverflow would fail.
    try {
        call();
    } catch (const EZeroDivide& e) {
        return {"EZeroDivide", e.what()};
    } catch (const EInvalidOp& e) {
        return {"EInvalidOp", e.what()};
    } catch (const EOverflow& e) {
        return {"EOverflow", e.what()};
    } catch (const EMathError& e) {
        return {"EMathError", e.what()};
    } catch (const EMatrixError& e) {
        return {"EMatrixError", e.what()};
    } catch (const EVectorError& e) {
        return {"EVectorError", e.what()};
    } catch (const std::exception& e) {
        return {"std::exception", e.what()};
    }
    // Lets a test state that a call did not raise, by expecting the kind "nothing".
    return {"nothing", ""};
}

// Only the entries that belong to a record of its size are compared.
void ExpectEntries(const THMatrix& actual, const THMatrix& expected, double tolerance = 0.0)
{
    // A fatal assertion leaves only this helper, not the calling test. It stops the loops from
    // comparing matrices of different dimensions; the caller then carries on with its next
    // statement.
    ASSERT_EQ(actual.Size, expected.Size);
    for (int i = 0; i < expected.Size; ++i)
        for (int j = 0; j < expected.Size; ++j) {
            // Zero tolerance asks for exact equality. Equality treats -0.0 and 0.0 as the same
            // number, so a test that cares about the sign of a zero also calls
            // ExpectNoNegativeZero.
            if (tolerance == 0.0) {
                EXPECT_EQ(actual.Elements[i][j], expected.Elements[i][j]) << "Elements[" << i << "][" << j << "]";
            } else {
                EXPECT_NEAR(actual.Elements[i][j], expected.Elements[i][j], tolerance)
                    << "Elements[" << i << "][" << j << "]";
            }
        }
}

// Exact comparison over the first Size elements, w included: a plane vector with tag 3 is compared
// in x, y and w, and its fourth slot is ignored. As with matrices, the sign of a zero does not
// matter here.
void ExpectComponents(const THVector& actual, const THVector& expected)
{
    ASSERT_EQ(actual.Size, expected.Size);
    for (int i = 0; i < expected.Size; ++i)
        EXPECT_EQ(actual.Elements[i], expected.Elements[i]) << "Elements[" << i << "]";
}

// A product's zero is always +0.0: a snapped value or an exact cancellation, never a -0.0.
void ExpectNoNegativeZero(const THMatrix& m)
{
    // The comparison with 0.0 picks out zeros of either sign, and the sign bit then tells them
    // apart.
    for (int i = 0; i < m.Size; ++i)
        for (int j = 0; j < m.Size; ++j)
            if (m.Elements[i][j] == 0.0) {
                EXPECT_FALSE(std::signbit(m.Elements[i][j])) << "Elements[" << i << "][" << j << "] is -0.0";
            }
}

void ExpectPositiveZero(double value)
{
    // This line alone would also accept -0.0, hence the separate check of the sign bit.
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(std::signbit(value)) << "got -0.0";
}

TEST(MakeVector, buildsAPlaneVectorWithTagThreeAndWOne)
{
    // Size counts the coordinates plus w, so a plane vector carries 3, and w lies directly behind
    // y at index 2 instead of in the last slot.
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
    // All of these magnitudes are below the 1e-6 tolerance, yet they must survive: building a
    // vector stores its arguments, and snapping is left to the operations that calculate. The sign
    // bit is tested because -0.0 == 0.0 holds.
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
    // The arguments run 1 to 9 in reading order, so the entry at row i, column j must be 3 * i + j
    // + 1; row 1, column 2 holds 6. A transposed fill would put 8 there.
    const THMatrix m = MakeMatrix2D(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.Size, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m.Elements[i][j], 3 * i + j + 1) << i << ", " << j;
}

TEST(MakeMatrix, fillsTheSpaceMatrixRowByRow)
{
    // Same scheme with four columns: row 2, column 1 must hold 4 * 2 + 1 + 1 = 10.
    const THMatrix m = MakeMatrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.Size, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.Elements[i][j], 4 * i + j + 1) << i << ", " << j;
}

TEST(MakeMatrix, storesTinyValuesExactly)
{
    // As with vectors, the matrix makers must keep values that a product would snap to zero.
    const THMatrix plane = MakeMatrix2D(1e-9, 0, 0, 0, -5e-7, 0, 0, 0, -0.0);
    EXPECT_EQ(plane.Elements[0][0], 1e-9);
    EXPECT_EQ(plane.Elements[1][1], -5e-7);
    EXPECT_TRUE(std::signbit(plane.Elements[2][2]));

    const THMatrix space = MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3e-7, -9e-7, -0.0, 1);
    EXPECT_EQ(space.Elements[3][0], 3e-7);
    EXPECT_EQ(space.Elements[3][1], -9e-7);
    EXPECT_TRUE(std::signbit(space.Elements[3][2]));
}

// One addition with its exact result. The expected vector includes w, which is 1 whatever the
// operands carry.
struct AddCase {
    const char* name;
    THVector a, b, expected;
};

class VectorAddSums : public testing::TestWithParam<AddCase> {};

TEST_P(VectorAddSums, addsTheCoordinatesAndSetsWToOne)
{
    ExpectComponents(VectorAdd(GetParam().a, GetParam().b), GetParam().expected);
}

// The two rows about w use operands whose w differ from 1: 3 and -4 would add to -1, but the sum
// must carry 1. The tiny sums lie below 1e-6 and must stay, since addition does not snap. In the
// last row DBL_MAX + 0 and DBL_MAX - DBL_MAX are both finite, so no overflow may be raised at the
// edge of the range.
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

// Two operands that VectorAdd must refuse because of their tags.
struct MismatchCase {
    const char* name;
    THVector a, b;
};

class VectorAddMismatch : public testing::TestWithParam<MismatchCase> {};

TEST_P(VectorAddMismatch, raisesVectorErrorWithItsMessage)
{
    // GetParam is a static member of the googletest base class, so the lambda can call it without
    // capturing anything.
    const Raised raised = RaisedBy([] { VectorAdd(GetParam().a, GetParam().b); });
    EXPECT_EQ(raised.Kind, "EVectorError");
    EXPECT_EQ(raised.Message, "Vector Addition Mismatch");
}

// Equal tags are not enough for an addition: two vectors that both carry 0, 1, 2 or 5 are refused
// as well, because just 3 and 4 denote a usable vector. MultiplyMatrices is laxer and compares
// nothing but equality.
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
    // 1.7e308 + 1e308 is 2.7e308, above the largest double of about 1.8e308. The three checks put
    // the overflow in different components and in both directions, so each coordinate's sum needs
    // its own detection.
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
    // A direct quarter turn about z takes (1, 0) to (0, -1). The exact comparison works because
    // the matrix holds a true zero where the computed cosine would be about 6e-17.
    ExpectComponents(Transform(MakeVector2D(1, 0), RotationMatrix(space2D, axisZ, senseDirect, HalfPi)),
                     MakeVector2D(0, -1));
    // By hand: x = 3 * 1 + (-2) * 3 + 5 = 2 and y = 3 * 2 + (-2) * 4 + 6 = 4.
    ExpectComponents(Transform(MakeVector2D(3, -2), MakeMatrix2D(1, 2, 0, 3, 4, 0, 5, 6, 1)),
                     MakeVector2D(3 - 6 + 5, 6 - 8 + 6));
}

TEST(Transform, multipliesTheRowVectorByTheMatrix)
{
    // (1, 2, 3, 1) times the columns of the matrix, worked by hand.
    const THMatrix m = MakeMatrix3D(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1);
    // For x this is 1 * 1 + 2 * 4 + 3 * 7 + 1 * 10 = 40. Swapping rows and columns would give 1 +
    // 4 + 9 + 0 = 14, so the test fixes the row-vector convention.
    ExpectComponents(Transform(MakeVector3D(1, 2, 3), m), MakeVector3D(40, 47, 54));
}

TEST(Transform, neverReadsTheLastColumnAndAlwaysYieldsWOne)
{
    // A NaN or an infinity spoils every sum it enters. Exact finite results therefore show that
    // the last column takes no part, and w comes out as 1 although that column would produce
    // something else.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const THMatrix space = MakeMatrix3D(1, 2, 3, nan, 4, 5, 6, inf, 7, 8, 9, -inf, 10, 11, 12, 7);
    ExpectComponents(Transform(MakeVector3D(1, 2, 3), space), MakeVector3D(40, 47, 54));

    const THMatrix plane = MakeMatrix2D(1, 2, nan, 3, 4, 5, 6, 7, 0);
    ExpectComponents(Transform(MakeVector2D(1, 1), plane), MakeVector2D(10, 13));
}

TEST(Transform, weightsTheTranslationRowByTheVectorsW)
{
    // The bottom row is multiplied by w: with w = 2, x becomes 1 + 2 * 10 = 21. The result's w is
    // still 1, so the input weight is not carried over.
    ExpectComponents(Transform(THVector{4, {1, 2, 3, 2}}, TranslationMatrix(MakeVector3D(10, 20, 30))),
                     MakeVector3D(21, 42, 63));
    // w = 0 is a direction: it does not move.
    ExpectComponents(Transform(THVector{3, {1, 2, 0, 0}}, TranslationMatrix(MakeVector2D(5, 6))),
                     MakeVector2D(1, 2));
}

TEST(Transform, sendsTheZeroPointToTheSnappedTranslationRow)
{
    // With x, y and z at zero and w at 1, the result is the bottom row itself. Its 4e-7 is below
    // the tolerance and must become zero, while the 99 in the last column is ignored.
    const THMatrix m = MakeMatrix3D(2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 10, 0, 3, 4e-7, -5, 99);
    const THVector r = Transform(MakeVector3D(0, 0, 0), m);
    ExpectComponents(r, MakeVector3D(3, 0, -5));
    ExpectPositiveZero(r.Elements[1]);
}

TEST(Transform, mayBeAssignedToItsOwnArgument)
{
    THVector v = MakeVector3D(1, 2, 3);
    // The matrix swaps x and y and then adds 5 to x, giving (2 + 5, 1, 3). Writing the new x back
    // before y was formed would turn y into 7, so the result has to be complete before it replaces
    // the argument.
    v = Transform(v, MakeMatrix3D(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1));
    ExpectComponents(v, MakeVector3D(7, 1, 3));
}

// A vector and a matrix whose tags do not fit together.
struct TagMismatchCase {
    const char* name;
    THVector v;
    THMatrix m;
};

class TransformMismatch : public testing::TestWithParam<TagMismatchCase> {};

TEST_P(TransformMismatch, raisesMatrixErrorWithItsMessage)
{
    // The message is compared too, so callers can rely on its text as well as on the exception's
    // class.
    const Raised raised = RaisedBy([] { Transform(GetParam().v, GetParam().m); });
    EXPECT_EQ(raised.Kind, "EMatrixError");
    EXPECT_EQ(raised.Message, "Transform multiply error");
}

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

// Each case runs through two code paths, which keeps the snapping rule of Transform and of
// MultiplyMatrices identical.
class SumSnapping : public testing::TestWithParam<SumCase> {};

TEST_P(SumSnapping, snapsTheWholeSumInTransformAndMultiplyMatrices)
{
    const SumCase& c = GetParam();
    const auto& k = c.column;
    // The tested column becomes column 0 of the right matrix, its fourth number landing in the
    // translation row.
    const THMatrix right = MakeMatrix3D(k[0], 0, 0, 0, k[1], 0, 0, 0, k[2], 0, 0, 0, k[3], 0, 0, 1);
    // The 1 after the three coordinates plays the part of w, so entry [0][0] of the product is v0
    // * k0 + v1 * k1 + v2 * k2 + k3, the same sum that Transform forms for x.
    const THMatrix left = MakeMatrix3D(c.v[0], c.v[1], c.v[2], 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

    const double transformed = Transform(MakeVector3D(c.v[0], c.v[1], c.v[2]), right).Elements[0];
    const double multiplied = MultiplyMatrices(left, right).Elements[0][0];
    EXPECT_EQ(transformed, c.expected);
    EXPECT_EQ(multiplied, c.expected);
    // The comparisons above accept a zero of either sign, so the sign bit has to be checked
    // separately.
    if (c.expected == 0.0) {
        EXPECT_FALSE(std::signbit(transformed)) << "Transform gave -0.0";
        EXPECT_FALSE(std::signbit(multiplied)) << "MultiplyMatrices gave -0.0";
    }
}

// The comparison is strict: exactly 1e-6 stays and the next double below it becomes zero. Two rows
// show that the whole sum is snapped, not its terms. Three terms of 4e-7 add to about 1.2e-6 and
// stay, though each is below the tolerance; 1 and -1 + 5e-7 are both large but leave about 5e-7,
// which becomes zero.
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
    // The first entry is 1 * 9 + 2 * 6 + 3 * 3 = 30 and the last is 7 * 7 + 8 * 4 + 9 * 1 = 90.
    const THMatrix a = MakeMatrix2D(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const THMatrix b = MakeMatrix2D(9, 8, 7, 6, 5, 4, 3, 2, 1);
    ExpectEntries(MultiplyMatrices(a, b), MakeMatrix2D(30, 24, 18, 84, 69, 54, 138, 114, 90));
}

TEST(MultiplyMatrices, includesTheHomogeneousRowAndColumn)
{
    const THMatrix a = MakeMatrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // The right matrix has a 1 at the top of its last column, so the product's last column is not
    // (0, 0, 0, 1): its first entry is 1 * 1 + 4 * 1 = 5. Unlike Transform, a product must compute
    // that column.
    const THMatrix b = MakeMatrix3D(1, 0, 0, 1, 0, 2, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1);
    ExpectEntries(MultiplyMatrices(a, b),
                  MakeMatrix3D(5, 4, 9, 5, 13, 12, 21, 13, 21, 20, 33, 21, 29, 28, 45, 29));
}

TEST(MultiplyMatrices, appliesTheFirstMatrixFirst)
{
    // Moving first and then doubling takes the origin to (1, 2, 3) and on to (2, 4, 6). Doubling
    // first leaves the origin in place, and the move then gives (1, 2, 3).
    const THMatrix move = TranslationMatrix(MakeVector3D(1, 2, 3));
    const THMatrix grow = ScalingMatrix(MakeVector3D(2, 2, 2));
    const THVector origin = MakeVector3D(0, 0, 0);
    ExpectComponents(Transform(origin, MultiplyMatrices(move, grow)), MakeVector3D(2, 4, 6));
    ExpectComponents(Transform(origin, MultiplyMatrices(grow, move)), MakeVector3D(1, 2, 3));

    const THMatrix turn = RotationMatrix(space3D, axisZ, senseDirect, HalfPi); // (1, 0, 0) -> (0, -1, 0)
    // Turning first gives (0, -1, 0) and then (5, -1, 0). Shifting first gives (6, 0, 0), which
    // the turn takes to (0, -6, 0).
    const THMatrix shift = TranslationMatrix(MakeVector3D(5, 0, 0));
    const THVector x = MakeVector3D(1, 0, 0);
    ExpectComponents(Transform(x, MultiplyMatrices(turn, shift)), MakeVector3D(5, -1, 0));
    ExpectComponents(Transform(x, MultiplyMatrices(shift, turn)), MakeVector3D(0, -6, 0));
}

TEST(MultiplyMatrices, transformingByTheProductEqualsTransformingInTurn)
{
    const THMatrix a = MultiplyMatrices(RotationMatrix(space3D, axisY, senseDirect, 0.7),
                                        TranslationMatrix(MakeVector3D(1, -2, 3)));
    const THMatrix b = MultiplyMatrices(RotationMatrix(space3D, axisX, senseInverse, 1.9),
                                        ScalingMatrix(MakeVector3D(2, 0.5, -3)));
    // Associativity holds just up to rounding, since the two routes add and multiply in a
    // different order. The results are therefore compared within 1e-12 instead of exactly.
    const THMatrix ab = MultiplyMatrices(a, b);
    for (const THVector& v : {MakeVector3D(1, 0, 0), MakeVector3D(-2, 5, 0.25), MakeVector3D(7, 7, -7)}) {
        const THVector once = Transform(v, ab);
        const THVector twice = Transform(Transform(v, a), b);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(once.Elements[i], twice.Elements[i], 1e-12);
    }
}

TEST(MultiplyMatrices, byTheIdentityKeepsTheMatrixWithTinyEntriesAsPositiveZero)
{
    // The entries lie on both sides of the tolerance: exact 1e-6 and -1e-6, the nearest double
    // below, values far below and a negative zero.
    const std::array<double, 16> entries{3, -0.0, 5e-7, -9.99e-7, 1e-6, -1e-6, -2.5, 1e-300,
                                         -1e-300, 7, std::nextafter(1e-6, 0.0), 0, 11, -4e-7, 13, 1};
    const auto& e = entries;
    const THMatrix m = MakeMatrix3D(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                                    e[12], e[13], e[14], e[15]);
    // The identity stands once on each side, because the entries travel through different sums in
    // the two products.
    for (const THMatrix& product : {MultiplyMatrices(Identity3D(), m), MultiplyMatrices(m, Identity3D())}) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Position in the flat list of a row-major 4 by 4 matrix: row 2, column 2 is entry
                // 10, the double just below 1e-6, and must come back as zero.
                const double x = e[static_cast<std::size_t>(4 * i + j)];
                EXPECT_EQ(product.Elements[i][j], std::abs(x) < DefaultTolerance ? 0.0 : x) << i << ", " << j;
            }
        ExpectNoNegativeZero(product);
    }
}

TEST(MultiplyMatrices, mayBeAssignedToItsOwnArgument)
{
    THMatrix m = MakeMatrix2D(1, 2, 0, 3, 4, 0, 0, 0, 1);
    // Both operands and the target are the same matrix. The first row must become 1 * 1 + 2 * 3 =
    // 7 and 1 * 2 + 2 * 4 = 10; storing the 7 before forming the second entry would make that one
    // 22.
    m = MultiplyMatrices(m, m);
    ExpectEntries(m, MakeMatrix2D(7, 10, 0, 15, 22, 0, 0, 0, 1));
}

TEST(MultiplyMatrices, raisesMatrixErrorWhenTheTagsDiffer)
{
    // Both orders of plane and space are tried, plus a tag of 1 against a space matrix.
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
    // Equal tags pass even when they are neither 3 nor 4. The test looks at nothing but the
    // absence of an exception, so it makes no promise about the contents of such a product.
    EXPECT_EQ(RaisedBy([&] { MultiplyMatrices(marker, marker); }).Kind, "nothing");
}

TEST(Overflow, raisesOverflowWhenATransformSumIsTooLarge)
{
    // Two ways to overflow are covered. Here the product 1e200 * 1e200 is already too large; in
    // the next two checks each term is finite and their addition goes beyond the range.
    const THMatrix huge = ScalingMatrix(MakeVector3D(1e200, 1e200, 1e200));
    EXPECT_EQ(RaisedBy([&] { Transform(MakeVector3D(1e200, 0, 0), huge); }).Kind, "EOverflow");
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
    EXPECT_EQ(RaisedBy([&] { Transform(MakeVector3D(1e200, 1e200, 0), opposite); }).Kind, "EOverflow");

    // The first row holds 1e200 twice, so entry [0][0] of the product meets the same opposing
    // infinities as the transform above. A check made on the finished sum alone would see a NaN
    // and could report the wrong kind.
    const THMatrix rows = MakeMatrix3D(1e200, 1e200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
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
    // Counterparts to the overflow tests: DBL_MAX times 1, DBL_MAX minus DBL_MAX, and 1e150
    // squared, about 1e300, all stay within range and must not raise.
    EXPECT_EQ(Transform(MakeVector3D(DBL_MAX, 0, 0), Identity3D()).Elements[0], DBL_MAX);
    EXPECT_EQ(Transform(MakeVector3D(DBL_MAX, 0, 0), TranslationMatrix(MakeVector3D(-DBL_MAX, 0, 0))).Elements[0], 0.0);
    EXPECT_EQ(MultiplyMatrices(ScalingMatrix(MakeVector3D(1e150, 1, 1)), ScalingMatrix(MakeVector3D(1e150, 1, 1)))
                  .Elements[0][0],
              1e150 * 1e150);
}

// A rotation call with all its arguments and the full matrix it must return.
struct RotationCase {
    const char* name;
    TSpace space;
    TAxis axis;
    TRotationSense sense;
    double angle;
    THMatrix expected;
};

class RotationQuarterTurns : public testing::TestWithParam<RotationCase> {};

// The comparison is exact although cos(pi / 2) computes to about 6e-17. It can pass because
// RotationMatrix snaps its sines and cosines before they are returned.
TEST_P(RotationQuarterTurns, haveExactZerosAndTheSignsOfAClockwiseTurn)
{
    const RotationCase& c = GetParam();
    ExpectEntries(RotationMatrix(c.space, c.axis, c.sense, c.angle), c.expected);
}

// Row i shows where unit axis i goes. The direct turn about z has first row (0, -1, 0, 0), so +x
// goes to -y; about x, +y goes to -z; about y, +x goes to +z. The inverse rows flip both signs. A
// direct turn by three quarters, or by minus one quarter, must equal the inverse quarter turn
// about the same axis.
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

// The combinations RotationMatrix accepts. A plane turn about x or y is refused and has its own
// test further down.
const AxisCase ValidAxes[] = {
    {"planeZ", space2D, axisZ}, {"spaceX", space3D, axisX}, {"spaceY", space3D, axisY}, {"spaceZ", space3D, axisZ}};

class RotationAxes : public testing::TestWithParam<AxisCase> {
protected:
    // Builds a point of the dimension under test from three coordinates; for the plane the third
    // one is dropped.
    THVector Point(std::array<double, 3> p) const
    {
        return GetParam().space == space2D ? MakeVector2D(p[0], p[1]) : MakeVector3D(p[0], p[1], p[2]);
    }
};

TEST_P(RotationAxes, turnPointsClockwiseAsSeenFromThePositiveAxis)
{
    // The two other axes in right-handed order (a, b): counterclockwise runs from a toward b, so a
    // clockwise turn by t carries the angle alpha in the (a, b) plane to alpha - t.
    const AxisCase& c = GetParam();
    // An axis value of 2 gives a = 0 and b = 1, and 0 gives 1 and 2: the cyclic order keeps each
    // trio right-handed. Using a fixed order would reverse the expected direction for the middle
    // axis.
    const std::size_t a = (c.axis + 1u) % 3, b = (c.axis + 2u) % 3;
    // The coordinate along the axis is 0.3 in space, to show that a turn leaves it alone. In the
    // plane it has no slot in the vector and is set to zero.
    const double alpha = 0.7, radius = 2.0, along = c.space == space2D ? 0.0 : 0.3;
    for (double t : {0.3, -1.1, 2.8, HalfPi}) {
        std::array<double, 3> from{}, to{};
        from[a] = radius * std::cos(alpha);
        from[b] = radius * std::sin(alpha);
        from[std::size_t{c.axis}] = along;
        // With alpha = 0.7 and t = 0.3 the point must end at angle 0.4. The expected position
        // comes straight from the angle, without using a matrix.
        to[a] = radius * std::cos(alpha - t);
        to[b] = radius * std::sin(alpha - t);
        to[std::size_t{c.axis}] = along;
        const THVector turned = Transform(Point(from), RotationMatrix(c.space, c.axis, senseDirect, t));
        const THVector expected = Point(to);
        ASSERT_EQ(turned.Size, expected.Size);
        // The coordinates carry rounding and get a small tolerance. The last element is w, which
        // is set rather than calculated, so it is left out here and must be exactly 1 below.
        for (int i = 0; i < expected.Size - 1; ++i)
            EXPECT_NEAR(turned.Elements[i], expected.Elements[i], 1e-12) << "t = " << t << ", component " << i;
        EXPECT_EQ(turned.Elements[expected.Size - 1], 1.0);
    }
}

TEST_P(RotationAxes, byZeroIsTheIdentityInBothSenses)
{
    const AxisCase& c = GetParam();
    const THMatrix identity = c.space == space2D ? Identity2D() : Identity3D();
    // Negating a sine of zero may give -0.0, which these comparisons accept as equal to the
    // identity's zero.
    ExpectEntries(RotationMatrix(c.space, c.axis, senseDirect, 0.0), identity);
    ExpectEntries(RotationMatrix(c.space, c.axis, senseInverse, 0.0), identity);
}

TEST_P(RotationAxes, inverseSenseEqualsDirectSenseWithTheAngleNegated)
{
    const AxisCase& c = GetParam();
    // Exact equality is expected here, since the cosine is even and the sine odd. The angles
    // include a negative one and 7.0, which is beyond a full turn.
    for (double angle : {0.3, -1.2, HalfPi, 2.5, 7.0, -Pi})
        ExpectEntries(RotationMatrix(c.space, c.axis, senseInverse, angle),
                      RotationMatrix(c.space, c.axis, senseDirect, -angle));
}

TEST_P(RotationAxes, snapTheSineOfATinyAngleToZero)
{
    const AxisCase& c = GetParam();
    // The sine of 5e-7 is about 5e-7 and falls below the tolerance. The cosine is close to 1 and
    // must stay as computed, not be rounded to 1.
    const THMatrix m = RotationMatrix(c.space, c.axis, senseDirect, 5e-7);
    // The two sine positions are where the rows and columns of the turned axes cross, found by the
    // same cyclic order as above.
    const int a = c.space == space2D ? 0 : (c.axis + 1) % 3, b = c.space == space2D ? 1 : (c.axis + 2) % 3;
    EXPECT_EQ(m.Elements[a][b], 0.0);
    EXPECT_EQ(m.Elements[b][a], 0.0);
    EXPECT_EQ(m.Elements[a][a], std::cos(5e-7));
}

INSTANTIATE_TEST_SUITE_P(Axes, RotationAxes, testing::ValuesIn(ValidAxes),
                         [](const auto& testCase) { return CaseName(testCase.param.name); });

TEST(RotationMatrix, refusesPlaneTurnsAboutXOrY)
{
    // The refusal must not depend on the angle: even a turn by zero, which would leave every point
    // in place, raises.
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
    // The input's w takes no part. With w = 9 the last diagonal entry is still 1, and so it is
    // with w = 0 in the plane case below.
    ExpectEntries(ScalingMatrix(THVector{4, {2, 3, 4, 9}}),
                  MakeMatrix3D(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    ExpectEntries(ScalingMatrix(THVector{3, {2, 3, 0, 0}}), MakeMatrix2D(2, 0, 0, 0, 3, 0, 0, 0, 1));
}

TEST(ScalingMatrix, byZeroSendsEveryPointToTheOrigin)
{
    // The bottom-right 1 is not scaled. Products such as -6 * 0 give zeros of either sign, which
    // the component check accepts.
    const THMatrix collapse = ScalingMatrix(MakeVector3D(0, 0, 0));
    ExpectEntries(collapse, MakeMatrix3D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    for (const THVector& v : {MakeVector3D(5, -6, 7), MakeVector3D(-1e9, 1e-9, 0)})
        ExpectComponents(Transform(v, collapse), MakeVector3D(0, 0, 0));
}

TEST(ScalingMatrix, copiesTinyFactorsWithoutSnapping)
{
    // Factors are stored as given, even below the tolerance. They can still vanish later, when a
    // product or a transform snaps its sums.
    const THMatrix m = ScalingMatrix(MakeVector3D(1e-9, -5e-7, 1));
    EXPECT_EQ(m.Elements[0][0], 1e-9);
    EXPECT_EQ(m.Elements[1][1], -5e-7);
}

TEST(TranslationMatrix, putsTheDisplacementInTheBottomRow)
{
    ExpectEntries(TranslationMatrix(MakeVector2D(5, 6)), MakeMatrix2D(1, 0, 0, 0, 1, 0, 5, 6, 1));
    ExpectEntries(TranslationMatrix(MakeVector3D(7, 8, 9)),
                  MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1));
    // A vector with w = 0 still gives the full displacement; only the tag and the coordinates
    // matter here. This differs from Transform, where w weights the translation row.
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
    // The bottom row keeps displacements that the snapping operations would turn into zero.
    const THMatrix m = TranslationMatrix(MakeVector3D(5e-7, -5e-7, 1e-300));
    EXPECT_EQ(m.Elements[3][0], 5e-7);
    EXPECT_EQ(m.Elements[3][1], -5e-7);
    EXPECT_EQ(m.Elements[3][2], 1e-300);
}

TEST(ElementaryMatrices, refuseSizesAndAxesOutsideTheirRange)
{
    const THVector marker{1, {1, 2, 3, 4}};
    EXPECT_EQ(RaisedBy([&] { ScalingMatrix(marker); }).Kind, "EMatrixError");
    EXPECT_EQ(RaisedBy([&] { TranslationMatrix(marker); }).Kind, "EMatrixError");
    // The casts pass numbers that RotationMatrix has to reject with EMatrixError instead of using
    // them to choose a matrix layout.
    EXPECT_EQ(RaisedBy([] { RotationMatrix(static_cast<TSpace>(2), axisZ, senseDirect, 1); }).Kind, "EMatrixError");
    EXPECT_EQ(RaisedBy([] { RotationMatrix(space3D, static_cast<TAxis>(3), senseDirect, 1); }).Kind, "EMatrixError");
}

// An input and the value that SnapToZero must return for it at the default tolerance.
struct SnapCase {
    const char* name;
    double x, expected;
};

class SnapToZeroDefault : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapToZeroDefault, snapsOnlyMagnitudesStrictlyBelowTheToleranceToPositiveZero)
{
    const double snapped = SnapToZero(GetParam().x);
    EXPECT_EQ(snapped, GetParam().expected);
    // Needed because an unchanged -0.0 would pass the equality check above. For values that stay,
    // it also confirms that the sign is kept.
    EXPECT_EQ(std::signbit(snapped), std::signbit(GetParam().expected));
}

// Both ends of the interval are open: 1e-6 and -1e-6 stay, while their neighbours towards zero are
// snapped. Negative inputs that snap give +0.0, down to the smallest subnormal.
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
    // googletest runs TearDown even after a failed assertion, so tests that run later in the same
    // process see the default again.
    void TearDown() override { SetZeroTolerance(DefaultTolerance); }
};

TEST_F(ZeroTolerance, isOneMillionthUntilSomebodyChangesIt)
{
    // The qualification is needed: inside the test body the bare name means the fixture class, not
    // the library's variable. The check holds in any test order as long as changes to the
    // tolerance are undone.
    EXPECT_EQ(vexilo::ZeroTolerance, DefaultTolerance);
}

TEST_F(ZeroTolerance, ofZeroSnapsNothing)
{
    // No magnitude is less than zero, so nothing is snapped. The cosine of a quarter turn then
    // shows its rounding residue of about 6e-17, which the default tolerance hides.
    SetZeroTolerance(0);
    EXPECT_EQ(vexilo::ZeroTolerance, 0.0);
    EXPECT_EQ(SnapToZero(5e-7), 5e-7);
    EXPECT_EQ(SnapToZero(-1e-300), -1e-300);
    EXPECT_EQ(Transform(MakeVector3D(5e-7, 0, 0), Identity3D()).Elements[0], 5e-7);
    EXPECT_EQ(RotationMatrix(space3D, axisZ, senseDirect, HalfPi).Elements[0][0], std::cos(HalfPi));
}

TEST_F(ZeroTolerance, belowZeroSnapsNothing)
{
    // A negative tolerance is accepted and acts like zero, because no absolute value lies below
    // it.
    SetZeroTolerance(-1);
    EXPECT_EQ(SnapToZero(0.5), 0.5);
    EXPECT_EQ(SnapToZero(-1e-9), -1e-9);
}

TEST_F(ZeroTolerance, ofAnotherValueMovesTheThresholdOfEverySnap)
{
    // The tolerance must be read at each call, not fixed at start-up: after this change 0.005
    // vanishes in SnapToZero's rule as used by transforms, products and rotations alike. Exactly
    // 0.01 stays, as the comparison remains strict.
    SetZeroTolerance(0.01);
    EXPECT_EQ(SnapToZero(0.01), 0.01);
    EXPECT_EQ(SnapToZero(-0.0099), 0.0);
    EXPECT_EQ(Transform(MakeVector3D(0.005, 0.5, 0), Identity3D()).Elements[0], 0.0);
    EXPECT_EQ(MultiplyMatrices(ScalingMatrix(MakeVector3D(0.005, 1, 1)), Identity3D()).Elements[0][0], 0.0);
    EXPECT_EQ(RotationMatrix(space2D, axisZ, senseDirect, 0.005).Elements[1][0], 0.0);
}

TEST(DegToRad, convertsWithTheFactorPiOver180)
{
    // Exact comparisons with the doubles nearest to the true values, so a less precise factor for
    // pi / 180 would show here.
    EXPECT_EQ(DegToRad(180), 3.141592653589793);
    EXPECT_EQ(DegToRad(90), 1.5707963267948966);
    EXPECT_EQ(DegToRad(0), 0.0);
    EXPECT_EQ(DegToRad(-180), -3.141592653589793);
    EXPECT_EQ(DegToRad(360), 6.283185307179586);
    EXPECT_EQ(DegToRad(1), 0.017453292519943295);
    EXPECT_NEAR(DegToRad(30), Pi / 6, 1e-16);
}

struct GivenViewCase {
    const char* name;
    TCoordKind kind;
    // The meaning of e1, e2 and e3 depends on kind: azimuth, elevation and distance for a
    // spherical eye, x, y and z for a cartesian one. FrameOf below decodes them in the same way.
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
    ExpectNoNegativeZero(m);
}

// The horizontal scale is 2 * D / W, here 2 * 30 / 10 = 6; halving H to 5 raises the vertical one
// to 12. Azimuth 0 puts the eye on the negative y axis and azimuth pi / 2 on the positive x axis,
// so each of the first two spherical rows must equal the cartesian row after it. The bottom row
// holds the eye's distance as depth. Only the last row, with its irrational entries, needs a
// tolerance.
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

// Covers the quadrants, eyes above and below, azimuths beyond a full turn, and both poles. The
// poles appear in spherical form alone, since a cartesian eye on the z axis raises an error. The
// negative screen value gives a horizontal scale of 2 * 2 / -4 = -1, which mirrors x.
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
    // E is the eye's position. The other three are unit vectors at right angles to each other, and
    // stay zero when the distance is zero.
    std::array<double, 3> E, right, up, forward;
    // Angles in radians. kW and kH are the factors applied to the right and up coordinates.
    double theta, phi, rho, kW, kH;
};

// Right-handed cross product: x cross y gives z. The argument order sets the signs of right and up
// in FrameOf.
std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Derives the eye's frame from geometry alone, without calling the library, so the tests below
// compare two separate calculations.
EyeFrame FrameOf(const EyeCase& c)
{
    EyeFrame f{};
    if (c.kind == coordSpherical) {
        f.theta = c.e1;
        f.phi = c.e2;
        f.rho = c.e3;
        // Azimuth 0 at elevation 0 gives (0, -rho, 0), and pi / 2 gives (rho, 0, 0). The azimuth
        // is thus counted from the negative y axis towards positive x.
        f.E = {f.rho * std::cos(f.phi) * std::sin(f.theta), -f.rho * std::cos(f.phi) * std::cos(f.theta),
               f.rho * std::sin(f.phi)};
    } else {
        f.E = {c.e1, c.e2, c.e3};
        f.rho = std::sqrt(Dot(f.E, f.E));
        // Inverts the spherical formula: x is proportional to sin(theta) and -y to cos(theta),
        // hence the minus sign on the second argument.
        f.theta = std::atan2(c.e1, -c.e2);
        f.phi = std::atan2(c.e3, std::hypot(c.e1, c.e2));
    }
    f.kW = 2 * c.D / c.W;
    f.kH = 2 * c.D / c.H;
    // With the eye at the origin there is no line of sight to normalise, and the division would
    // produce NaN.
    if (f.rho > 0) {
        f.forward = {-f.E[0] / f.rho, -f.E[1] / f.rho, -f.E[2] / f.rho};
        // Right is level and across the line of sight; over a pole only the azimuth fixes it.
        const std::array<double, 3> across = Cross(f.forward, {0, 0, 1});
        // Equals the cosine of the elevation. Looking straight up or down it should be zero but
        // computes to about 6e-17, so it is compared with 1e-9 before being used as a divisor.
        const double length = std::sqrt(Dot(across, across));
        f.right = length > 1e-9 ? std::array<double, 3>{across[0] / length, across[1] / length, 0}
                                : std::array<double, 3>{std::cos(f.theta), std::sin(f.theta), 0};
        // This order makes up point upwards: for an eye on the negative y axis, right is +x,
        // forward is +y, and their product is +z.
        f.up = Cross(f.right, f.forward);
    }
    return f;
}

// The rows written out for an azimuth, an elevation and a distance.
THMatrix ClosedForm(double theta, double phi, double rho, double kW, double kH)
{
    // Column by column the matrix is kW times right, kH times up, and forward, while row i tells
    // where world axis i goes. The bottom row holds only rho because the view looks at the origin,
    // which therefore lies straight ahead.
    const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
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

// Uses the angles that FrameOf recovers, so cartesian eyes are checked against the same formula as
// spherical ones.
TEST_P(ViewingMatrixEyes, matchesTheClosedFormRowsWithTinyEntriesSnapped)
{
    const EyeFrame f = FrameOf(GetParam());
    const THMatrix expected = ClosedForm(f.theta, f.phi, f.rho, f.kW, f.kH);
    const THMatrix m = View();
    ASSERT_EQ(m.Size, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double want = expected.Elements[i][j];
            // Entries this small are rounding residue of a true zero, and the library must return
            // exactly zero for them. A new eye should keep its formula entries out of the gap
            // between this limit and the 1e-6 tolerance, where snapping and this check would
            // disagree.
            if (std::abs(want) < 1e-9 * std::max(1.0, f.rho)) {
                EXPECT_EQ(m.Elements[i][j], 0.0) << "Elements[" << i << "][" << j << "]";
            } else {
                EXPECT_NEAR(m.Elements[i][j], want, 1e-12 * std::max(1.0, std::abs(want)))
                    << "Elements[" << i << "][" << j << "]";
            }
        }
    ExpectNoNegativeZero(m);
}

TEST_P(ViewingMatrixEyes, carriesPointsIntoTheEyesFrame)
{
    const EyeFrame f = FrameOf(GetParam());
    const THMatrix m = View();
    // The world origin, the eye itself, the three unit points and two arbitrary ones. The eye must
    // map to the origin of its own frame.
    const std::array<double, 3> points[] = {
        {0, 0, 0}, f.E, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3, 0.5}, {4, -1, -3}};
    for (const auto& p : points) {
        const std::array<double, 3> q{p[0] - f.E[0], p[1] - f.E[1], p[2] - f.E[2]};
        // Offset from the eye, measured along right, up and forward; the first two are scaled and
        // the depth is not.
        const double want[3] = {f.kW * Dot(q, f.right), f.kH * Dot(q, f.up), Dot(q, f.forward)};
        const THVector got = Transform(MakeVector3D(p[0], p[1], p[2]), m);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got.Elements[i], want[i], 1e-9 * (1 + f.rho) * std::max({1.0, f.kW, f.kH}))
                << "point (" << p[0] << ", " << p[1] << ", " << p[2] << "), component " << i;
        EXPECT_EQ(got.Elements[3], 1.0);
    }
}

TEST_P(ViewingMatrixEyes, putsTheOriginStraightAheadAtTheEyesDistance)
{
    // The origin lies on the line of sight, so both sideways coordinates must be exact positive
    // zeros and the depth must be the eye's distance.
    const THVector origin = Transform(MakeVector3D(0, 0, 0), View());
    ExpectPositiveZero(origin.Elements[0]);
    ExpectPositiveZero(origin.Elements[1]);
    EXPECT_NEAR(origin.Elements[2], FrameOf(GetParam()).rho, 1e-12 * FrameOf(GetParam()).rho);
}

TEST_P(ViewingMatrixEyes, putsTheScreensEdgesOnTheDiagonalPlanes)
{
    // A point seen through the middle of an edge of the screen, at any depth.
    const EyeFrame f = FrameOf(GetParam());
    const THMatrix m = View();
    // Depths are multiples of the distance, so they are non-zero for every eye in the table and
    // the divisions by depth below are defined.
    for (double depth : {0.5 * f.rho, 2 * f.rho})
        for (int edge = 0; edge < 4; ++edge) {
            // Edges 0 and 1 are the two sides along right, 2 and 3 the two along up; even numbers
            // take the positive direction.
            const bool side = edge < 2;
            const double sign = edge % 2 == 0 ? 1.0 : -1.0;
            // The offset is chosen so that scaling it gives the depth back. With kW = 6 and depth
            // 5 it is 5 / 6, the matrix turns it into 5, and 5 / 5 = 1. The depth cancels, so the
            // same edge value appears at both depths.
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
        // Over a pole the position no longer tells the azimuth, and the cartesian form raises an
        // error, so those eyes are left out. The limit 1e-9 is needed because cos of 90 degrees
        // does not compute to exactly zero.
        if (c.kind != coordSpherical || std::abs(std::cos(c.e2)) < 1e-9)
            continue;
        const EyeFrame f = FrameOf(c);
        // Adds the eye's name to failure messages, since the loop runs all eyes inside one test.
        SCOPED_TRACE(c.name);
        ExpectEntries(ViewingMatrix(coordCartesian, f.E[0], f.E[1], f.E[2], c.W, c.H, c.D),
                      ViewingMatrix(coordSpherical, c.e1, c.e2, c.e3, c.W, c.H, c.D), 1e-12 * (1 + f.rho));
    }
}

TEST(ViewingMatrix, yieldsAFiniteMatrixForEverySphericalEye)
{
    // The steps 22.5 and 15 are exact in binary, so the loops reach 360 and 90 without drift.
    // Together they try 33 * 13 * 4 = 1716 eyes, poles and zero distance included.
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
                // For distance 0 the allowed error is 0 too, so the depth must then be exactly
                // zero.
                EXPECT_NEAR(m.Elements[3][2], distance, 1e-12 * distance);
                ExpectNoNegativeZero(m);
            }
}

TEST(ViewingMatrix, withTheEyeAtTheOriginHasNoTranslation)
{
    // A spherical eye at distance zero is accepted because its angles still give a viewing
    // direction. The cartesian origin has none, and the error table below expects EInvalidOp for
    // it.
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
    // Class name of the expected exception, compared as text with the kind that RaisedBy reports.
    const char* raised;
};

class ViewingMatrixErrors : public testing::TestWithParam<ViewErrorCase> {};

TEST_P(ViewingMatrixErrors, raiseTheirErrorInsteadOfReturningAMatrix)
{
    const ViewErrorCase& c = GetParam();
    EXPECT_EQ(RaisedBy([&] { ViewingMatrix(c.kind, c.e1, c.e2, c.e3, c.W, c.H, c.D); }).Kind, c.raised);
}

// The kinds follow floating-point arithmetic: non-zero over zero is EZeroDivide, zero over zero
// EInvalidOp. A cartesian eye on the z axis has zero horizontal distance, which must be reported
// even when W is zero too. The square of 1e-200 underflows to zero: with y = 0 that gives 0 / 0,
// while y = 1e-170 gives a non-zero value over zero, which fits y being divided before x. Squaring
// 1e200, or 2e10 / 1e-300, overflows.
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

// For a spherical space vector the coordinates are radius, azimuth from the x axis and polar angle
// from the z axis. This differs from ViewingMatrix, which takes azimuth from the negative y axis,
// elevation and distance, in that order.
struct ConvertCase {
    const char* name;
    TCoordKind kind;
    THVector v, expected;
};

class CoordsToCartesianCases : public testing::TestWithParam<ConvertCase> {};

TEST_P(CoordsToCartesianCases, convertWithoutSnappingAndKeepTheTag)
{
    ExpectComponents(CoordsToCartesian(GetParam().kind, GetParam().v), GetParam().expected);
}

// Residues such as 2 * sin(pi), about 2.4e-16, are expected in the results, because this
// conversion does not snap. Plane vectors are treated as polar under both curved kinds, with w
// left alone at index 2. The input's w is kept, unlike in Transform or VectorAdd. A cartesian
// vector comes back unchanged whatever its tag.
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
    // The inverse functions return the input angles only within their own ranges. That is why the
    // azimuth lies between -pi and pi and the polar angle between 0 and pi.
    EXPECT_NEAR(std::atan2(s.Elements[1], s.Elements[0]), 0.6, 1e-14);
    EXPECT_NEAR(std::acos(s.Elements[2] / 3), 1.1, 1e-14);

    const THVector c = CoordsToCartesian(coordCylindrical, MakeVector3D(2.5, -2.2, 4));
    // The azimuth -2.2 is in the third quadrant, where both coordinates are negative. Their signs
    // must be right for atan2 to return it.
    EXPECT_NEAR(std::hypot(c.Elements[0], c.Elements[1]), 2.5, 1e-14);
    EXPECT_NEAR(std::atan2(c.Elements[1], c.Elements[0]), -2.2, 1e-14);
    EXPECT_EQ(c.Elements[2], 4.0);
}

// Points along a latitude circle repeat their polar angle, meridians their azimuth; a memo that
// mixed up places or signs of zero would show here.
TEST(CoordsToCartesian, withAMemoGivesTheSameBitsAsWithout)
{
    // The value 1.2 serves as a polar angle, as an azimuth, and as the angle of cylindrical and
    // plane points. The two rows with 0.0 and -0.0 swap the signs: the zeros compare equal, but
    // their sines differ in sign.
    std::vector<std::pair<TCoordKind, THVector>> points{
        {coordSpherical, MakeVector3D(1, 0.3, 1.2)},  {coordSpherical, MakeVector3D(1, 0.4, 1.2)},
        {coordSpherical, MakeVector3D(2, 0.4, 0.5)},  {coordSpherical, MakeVector3D(1, 1.2, 0.4)},
        {coordSpherical, MakeVector3D(1, 0.0, -0.0)}, {coordSpherical, MakeVector3D(1, -0.0, 0.0)},
        {coordCylindrical, MakeVector3D(3, 1.2, 7)},  {coordSpherical, MakeVector2D(2, 1.2)},
        {coordCartesian, MakeVector3D(5, 1.2, 0.4)},  {coordSpherical, MakeVector3D(1, 1.2, 0.4)},
    };
    // One memo serves the whole list, so each conversion meets what earlier points left in it. A
    // fresh memo for each point would hide stale entries.
    TConversionMemo memo;
    // Then more angles than the memo has room for, a sphere's repeating ones among random ones,
    // so that angles share and take over each other's places, also within one point.
    std::mt19937 random(3);
    // The fixed seed keeps runs repeatable on one platform. Another standard library may draw
    // other angles, which does no harm since both conversions get the same points.
    std::uniform_real_distribution<double> angle(-7, 7);
    for (int n = 0; n < 4000; ++n) {
        // Forty-one values, 0 to 360 degrees in steps of 9, that come round again about every
        // forty-one passes.
        const double repeating = DegToRad(9.0 * (n % 41));
        // Odd n takes the repeating azimuth and even n a random one; the polar angle is random
        // when n is a multiple of 3. For n = 6 both are random, for n = 7 both repeat.
        const double theta = n % 2 ? repeating : angle(random);
        const double phi = n % 3 ? DegToRad(18.0 * (n % 10)) : angle(random);
        points.push_back({coordSpherical, MakeVector3D(1.5, theta, phi)});
        // Uses one angle as both azimuth and polar angle, so a single conversion asks for the same
        // angle twice.
        points.push_back({coordSpherical, MakeVector3D(1, phi, phi)});
    }
    for (const auto& [kind, v] : points) {
        // The conversion without a memo serves as the reference.
        const THVector plain = CoordsToCartesian(kind, v);
        const THVector memoised = CoordsToCartesian(kind, v, memo);
        ASSERT_EQ(memoised.Size, plain.Size);
        for (int i = 0; i < plain.Size; ++i) {
            // Together with the equality below this gives bit-for-bit agreement for finite values:
            // equality alone would miss a zero whose sign had changed.
            EXPECT_EQ(std::signbit(memoised.Elements[i]), std::signbit(plain.Elements[i]));
            EXPECT_EQ(memoised.Elements[i], plain.Elements[i]);
        }
    }
}

} // namespace
} // namespace vexilo
