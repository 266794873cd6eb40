/*
 * Checks the window placement arithmetic on plain rectangles, without creating a window.
 * Rectangles are given as x, y, width and height, and the room is the part of the screen a frame
 * may use, which need not start at 0, 0. The results are top left corners for the main window, for
 * a frame pushed back into the room, and for a second window beside the main one.
 */
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexilo {
namespace {

TEST(PlaceMainWindow, CentresWhereItFitsAndKeepsTheTitleBarOnTheScreenWhereItDoesNot)
{
    struct Row {
        const char* Name;
        QRect Room;
        QSize Frame;
        QPoint Expected;
    };
    // Across and down are worked out separately. Beside the left panel, x is 48 + (976 - 760) / 2
    // = 156; a direction in which the frame is too large starts at the room's own edge.
    const Row rows[] = {
        {"fits: centred", {0, 0, 1024, 768}, {760, 700}, {132, 34}},
        {"fits beside a panel on the left", {48, 0, 976, 768}, {760, 700}, {156, 34}},
        {"a scale of 2 on 1280 x 1024: the top left", {0, 0, 640, 512}, {760, 700}, {0, 0}},
        {"below a top panel", {0, 30, 640, 482}, {760, 700}, {0, 30}},
        {"too low only: centred across", {0, 0, 1280, 600}, {760, 700}, {260, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceMainWindow(row.Room, row.Frame), row.Expected) << row.Name;
}

TEST(KeptInRoom, MovesAFramePastAnEdgeBackInAndALargerOneToTheTopLeft)
{
    const QRect room{0, 0, 1920, 1080};
    struct Row {
        const char* Name;
        QRect Frame;
        QPoint Expected;
    };
    // A frame past the far edge moves back by its overhang: 1920 - 844 = 1076 and 1080 - 977 =
    // 103. When it is larger than the room, the top left edge wins over the far one.
    const Row rows[] = {
        {"inside: stays", {100, 200, 500, 600}, {100, 200}},
        // Placed to end at the bottom before its title bar of 20 was counted.
        {"a title bar past the bottom", {1080, 123, 844, 977}, {1076, 103}},
        {"past the right", {1500, 10, 500, 400}, {1420, 10}},
        {"past the top left", {-30, -5, 500, 400}, {0, 0}},
        {"taller than the room", {300, 40, 600, 1200}, {300, 0}},
        {"wider and taller", {-50, 300, 2400, 1200}, {0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KeptInRoom(room, row.Frame), row.Expected) << row.Name;
    const QRect belowPanel{0, 30, 1920, 1050};
    EXPECT_EQ(KeptInRoom(belowPanel, {10, 10, 400, 300}), QPoint(10, 30));
}

TEST(PlaceBesideWindow, GoesBesideTheMainWindowWhereThereIsRoomElseWhereItHidesTheControlsLeast)
{
    const QRect controls{150, 40, 260, 480};
    const QRect picture{410, 40, 420, 420};
    const std::vector<QRect> shown{controls, picture};
    struct Row {
        const char* Name;
        QRect Room;
        QRect Main;
        QPoint Expected;
    };
    const QSize frame(450, 500);
    // The gap to the main window is 8: on the right 140 + 760 + 8 = 908, on the left 600 - 8 - 450
    // = 142. The top follows the main window unless the frame would then pass the bottom, as in
    // 600 - 500 = 100.
    const Row rows[] = {
        {"room on the right", {0, 0, 1920, 1080}, {140, 30, 760, 700}, {908, 30}},
        {"room on the left only", {0, 0, 1500, 1080}, {600, 30, 760, 700}, {142, 30}},
        {"moved up to stay on the screen", {0, 0, 1920, 600}, {140, 150, 760, 400}, {908, 100}},
        // Neither side has room: the bottom right corner hides a corner of the picture only.
        {"no room beside it", {0, 0, 1024, 768}, {132, 34, 760, 700}, {574, 268}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceBesideWindow(row.Room, row.Main, frame, shown), row.Expected) << row.Name;

    // Controls on the right of the main window: the left corner hides less of them.
    const std::vector<QRect> mirrored{{624, 40, 260, 480}, {194, 40, 420, 420}};
    // The frame at 0, 268 ends at x 450, short of the controls at 624, while the bottom right
    // corner, starting at 574, would cover them.
    EXPECT_EQ(PlaceBesideWindow({0, 0, 1024, 768}, {132, 34, 760, 700}, frame, mirrored),
              QPoint(0, 268));
}

TEST(PlaceBesideWindow, PassesOverASideThatAnotherOpenWindowTakes)
{
    const std::vector<QRect> controls{{10, 40, 250, 480}, {280, 40, 420, 420}};
    const QSize frame(560, 440);
    struct Row {
        const char* Name;
        QRect Room;
        QRect Main;
        std::vector<QRect> Open;
        QPoint Expected;
    };
    // In the last row the right side would start at 768, where the open window stands, and the
    // left has no room. The bottom left corner, at 1000 - 440 = 560, lies below the controls,
    // which end at 520.
    const Row rows[] = {
        {"another window elsewhere: the right, as ever", {0, 0, 2400, 1000}, {0, 0, 760, 700},
         {{0, 720, 300, 200}}, {768, 0}},
        {"the right taken, room on the left", {0, 0, 2000, 1000}, {600, 0, 760, 700},
         {{1368, 0, 672, 720}}, {32, 0}},
        // No room on the left: the corner that hides neither the controls nor that window.
        {"the right taken, no room on the left", {0, 0, 1600, 1000}, {0, 0, 760, 700},
         {{768, 0, 672, 720}}, {0, 560}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceBesideWindow(row.Room, row.Main, frame, controls, row.Open), row.Expected)
            << row.Name;
}

} // namespace
} // namespace vexilo
