#include "EyeFromOutside.h"

#include "SceneValueRanges.h"

#include <gtest/gtest.h>

#include <climits>

namespace vexilo {
namespace {

// A turn of any size, from an eye anywhere: the azimuth goes round into 0 to 359, the elevation
// stops at the pole it turns toward, the distance stays.
TEST(EyeFromOutside, aTurnOfAnySizeGoesRoundAndStopsAtThePoles)
{
    struct Row {
        const char* Name;
        TObserverEye From;
        int Across, Up;
        int Azimuth, Elevation;
    };
    const Row rows[] = {
        {"past 359 and up to the pole", {355, 85, 50}, 10, 10, 5, 90},
        {"back past 0 and down to the other", {3, -85, 50}, -10, -10, 353, -90},
        {"the most negative turn down from the lower pole", {0, -90, 50}, INT_MIN, INT_MIN, 232, -90},
        {"the largest turn up from the upper pole", {359, 90, 50}, INT_MAX, INT_MAX, 126, 90},
        {"back within from an elevation past the pole", {0, 120, 50}, 0, -10, 0, 90},
    };
    for (const Row& row : rows) {
        const TObserverEye turned = TurnedEye(row.From, row.Across, row.Up);
        EXPECT_EQ(turned.Azimuth, row.Azimuth) << row.Name;
        EXPECT_EQ(turned.Elevation, row.Elevation) << row.Name;
        EXPECT_EQ(turned.Distance, row.From.Distance) << row.Name;
    }
}

TEST(EyeFromOutside, aZoomKeepsTheDistanceWithinTheObserversRange)
{
    EXPECT_EQ(ZoomedEye({0, 0, 50}, 1).Distance, 45);
    EXPECT_EQ(ZoomedEye({0, 0, 50}, INT_MAX).Distance, ObserverDistanceRange.Min);
    EXPECT_EQ(ZoomedEye({0, 0, 50}, INT_MIN).Distance, ObserverDistanceRange.Max);
}

} // namespace
} // namespace vexilo
