/*
 * Checks ZoomedDistance, which applies the wheel's notches one after another: each step is a tenth
 * of the distance reached so far, rounded, at least LeastStep, and the result stays within the
 * range.
 */
#include "WheelZoom.h"

#include <gtest/gtest.h>

namespace vexilo {
namespace {

constexpr TValueRange Eye{2, 1000};

// A start outside the range uses up the notch: 1500 gives 1000, not 900.
TEST(WheelZoom, EachNotchMovesATenthOfWhereItStartsUntilALimitStopsTheRun)
{
    struct Row {
        const char* Name;
        long long Distance;
        int Notches;
        // Takes over where a tenth is smaller: at 3 the tenth rounds to 0, so 1 is used.
        int LeastStep;
        int Zoomed;
    };
    const Row rows[] = {
        {"a notch away from the user comes closer", 100, 1, 1, 90},
        {"three notches, each a tenth of its own start", 100, 3, 1, 73}, // 90, 81, 73
        {"a notch towards the user goes farther", 100, -1, 1, 110},
        {"a tenth of a half rounds away from zero", 25, -1, 1, 28},
        {"near, the least step moves it", 3, 1, 1, 2},
        {"a larger least step", 20, 1, 5, 15},
        {"the near limit stops a run", 4, 5, 1, 2},
        {"the far limit stops a run", 950, -3, 1, 1000},
        {"beyond the far limit, coming closer only clamps", 1500, 1, 1, 1000},
        {"below the near limit, going farther only clamps", -7, -1, 1, 2},
        {"no notch clamps alone", 1500, 0, 1, 1000},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZoomedDistance(row.Distance, row.Notches, Eye, row.LeastStep), row.Zoomed)
            << row.Name;
}

} // namespace
} // namespace vexilo
