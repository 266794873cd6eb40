/*
 * Checks that an affine matrix can be undone: InverseOf gives the inverse, or nothing when there
 * is none, and WorldOf uses it to carry a transformed point back. Two tests run a thousand seeded
 * random matrices through this round trip. The rest pin down fixed cases: the eye's position,
 * matrices without an inverse, and a result too large for a double.
 */
#include "AffineInverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace vexilo {
namespace {

// A viewing matrix followed by a move, as a scene places its figure before the eye looks at it.
THMatrix RandomAffine(std::mt19937& random)
{
    std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
    // Sizes start at 0.1 because a zero screen distance leaves the view without an inverse, which
    // the tests below require.
    std::uniform_real_distribution<double> size(0.1, 50), offset(-100, 100);
    const THMatrix view = ViewingMatrix(coordSpherical, angle(random), angle(random) / 2,
                                        size(random), size(random), size(random), size(random));
    const THMatrix move = TranslationMatrix(MakeVector3D(offset(random), offset(random), offset(random)));
    return MultiplyMatrices(move, view);
}

TEST(AffineInverse, timesTheMatrixIsTheIdentityForRandomViews)
{
    std::mt19937 random(19);
    for (int k = 0; k < 1000; ++k) {
        const THMatrix M = RandomAffine(random);
        const auto inverse = InverseOf(M);
        ASSERT_TRUE(inverse.has_value()) << k;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double product = 0;
                // Only the 3 by 3 part is multiplied, so a wrong offset passes here and shows up
                // in the round trip of points instead.
                for (int n = 0; n < 3; ++n)
                    product += M.Elements[i][n] * inverse->A[n][j];
                EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12) << k << ": " << i << ", " << j;
            }
    }
}

TEST(AffineInverse, bringsTransformedPointsBackWhereTheyWere)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int k = 0; k < 1000; ++k) {
        const THMatrix M = RandomAffine(random);
        const THVector p = MakeVector3D(coordinate(random), coordinate(random), coordinate(random));
        const THVector q = Transform(p, M);
        const THVector back = WorldOf(*InverseOf(M), q.Elements[0], q.Elements[1], q.Elements[2]);
        EXPECT_EQ(back.Size, 4);
        EXPECT_EQ(back.Elements[3], 1.0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back.Elements[i], p.Elements[i], 1e-9 * 1000) << k << ": " << i;
    }
}

TEST(AffineInverse, findsTheEyeWhereTheViewCarriesTheOrigin)
{
    // Azimuth 0, elevation 0, distance 10: the eye stands at (0, -10, 0).
    const THMatrix view = ViewingMatrix(coordSpherical, 0, 0, 10, 10, 10, 30);
    const THVector eye = WorldOf(*InverseOf(view), 0, 0, 0);
    EXPECT_NEAR(eye.Elements[0], 0, 1e-12);
    EXPECT_NEAR(eye.Elements[1], -10, 1e-12);
    EXPECT_NEAR(eye.Elements[2], 0, 1e-12);
}

TEST(AffineInverse, hasNoneForAFlatOrAnUnboundedMatrix)
{
    struct Row {
        const char* Name;
        THMatrix M;
    };
    // Each matrix has finite entries but no usable determinant. With two equal rows it is 1*(2*1 -
    // 3*0) - 2*(1*1 - 3*0) + 3*0 = 0, and the last one gives 1e600, past the double limit of about
    // 1.8e308.
    const Row rows[] = {
        {"a screen at the eye", ViewingMatrix(coordSpherical, 0.5, 0.5, 10, 10, 10, 0)},
        {"two equal rows", MakeMatrix3D(1, 2, 3, 0, 1, 2, 3, 0, 0, 0, 1, 0, 5, 5, 5, 1)},
        {"a determinant beyond range", MakeMatrix3D(1e200, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e200, 0,
                                                    0, 0, 0, 1)},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(InverseOf(row.M).has_value()) << row.Name;
}

TEST(AffineInverse, raisesWhereThePointLiesBeyondRange)
{
    // The determinant, 1e-300, is still a normal double, so an inverse exists. Its first entry is
    // 1e150, and 1e200 * 1e150 = 1e350 overflows only when the point is carried back.
    const THMatrix tiny = MakeMatrix3D(1e-150, 0, 0, 0, 0, 1e-150, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const auto inverse = InverseOf(tiny);
    ASSERT_TRUE(inverse.has_value());
    EXPECT_THROW(WorldOf(*inverse, 1e200, 0, 0), EOverflow);
}

} // namespace
} // namespace vexilo
