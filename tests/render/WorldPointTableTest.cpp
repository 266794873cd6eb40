#include "WorldPointTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vexilo {
namespace {

// The points of a grid, as a figure of rows and columns issues them.
std::vector<THVector> GridPoints(int size)
{
    std::vector<THVector> points;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            points.push_back(MakeVector3D(i * 0.1 - 2, j * 0.1 - 2, 0.01 * i * j));
    return points;
}

TEST(WorldPointTable, numbersPointsAsTheyAreFirstMetAndFindsThemAgainInAnyOrder)
{
    const std::vector<THVector> points = GridPoints(41); // many more than the table expects
    TWorldPointTable table(16);
    for (std::size_t k = 0; k < points.size(); ++k) {
        bool isNew = false;
        ASSERT_EQ(table.Find(points[k], isNew), static_cast<std::int32_t>(k));
        ASSERT_TRUE(isNew) << k;
    }

    // Column by column, as the grid's second pass comes back, then in no order at all.
    std::vector<std::size_t> order;
    for (std::size_t j = 0; j < 41; ++j)
        for (std::size_t i = 0; i < 41; ++i)
            order.push_back(i * 41 + j);
    std::vector<std::size_t> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    order.insert(order.end(), shuffled.begin(), shuffled.end());
    for (std::size_t k : order) {
        bool isNew = true;
        ASSERT_EQ(table.Find(points[k], isNew), static_cast<std::int32_t>(k));
        ASSERT_FALSE(isNew) << k;
    }
    EXPECT_EQ(table.Size(), 41 * 41);
}

// Beyond 2^24 points the slot must come from more than 24 bits of the hash, or every look-up
// walks a run of full slots and a model of this size never finishes.
TEST(WorldPointTable, staysQuickBeyondTwoToTheTwentyFourPoints)
{
    constexpr int Side = 256, Layers = 257; // 2^24 + 2^16 points of a lattice, as a model's
    constexpr std::size_t Count = std::size_t{Side} * Side * Layers;
    const auto point = [](std::size_t n) {
        const auto i = static_cast<double>(n % Side), j = static_cast<double>(n / Side % Side),
                   k = static_cast<double>(n / Side / Side);
        return MakeVector3D(0.001 * i - 0.128, 0.001 * j - 0.128, 0.001 * k);
    };
    TWorldPointTable table(Count);
    for (std::size_t n = 0; n < Count; ++n) {
        bool isNew = false;
        if (table.Find(point(n), isNew) != static_cast<std::int32_t>(n) || !isNew)
            FAIL() << "point " << n;
    }
    ASSERT_EQ(table.Size(), static_cast<std::int32_t>(Count));
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> any(0, Count - 1);
    for (int k = 0; k < 100000; ++k) {
        const std::size_t n = any(random);
        bool isNew = true;
        ASSERT_EQ(table.Find(point(n), isNew), static_cast<std::int32_t>(n));
        ASSERT_FALSE(isNew);
    }
}

// What was worked out of one zero may not serve the other, nor a point a rounding away.
TEST(WorldPointTable, tellsPointsApartThatDifferInTheirBitsOnly)
{
    TWorldPointTable table(4);
    const THVector points[] = {MakeVector3D(0.0, 1, 2), MakeVector3D(-0.0, 1, 2),
                               MakeVector3D(0.0, 1, std::nextafter(2.0, 3.0))};
    for (const THVector& p : points) {
        bool isNew = false;
        table.Find(p, isNew);
        EXPECT_TRUE(isNew);
    }
    EXPECT_EQ(table.Size(), 3);
}

} // namespace
} // namespace vexilo
