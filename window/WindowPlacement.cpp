/*
 * Works out top-left corners for windows by rectangle arithmetic alone; moving the windows is left
 * to the caller. All rectangles must share one coordinate system. QRect's right() and bottom() are
 * the last pixels inside, which is why 1 is added or taken away wherever an edge meets a width or
 * height.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vexilo {

namespace {

constexpr int Gap = 8;

// Rectangles that don't meet intersect in an empty one and add 0. Where controls overlap each
// other, the shared part counts once for each.
long long CoveredArea(const QRect& window, std::span<const QRect> controls)
{
    long long area = 0;
    for (const QRect& control : controls) {
        const QRect covered = window.intersected(control);
        area += static_cast<long long>(covered.width()) * covered.height();
    }
    return area;
}

} // namespace

QPoint PlaceBesideWindow(const QRect& room, const QRect& mainFrame, const QSize& frame,
                         std::span<const QRect> controls, std::span<const QRect> openWindows)
{
    // The main window's top, moved up where the window would reach below the room.
    const int top = std::max(room.top(), std::min(mainFrame.top(), room.bottom() + 1 - frame.height()));
    std::vector<QPoint> sides;
    // If the main frame's last column is 499, the window starts at 508; 300 wide, it ends at 807,
    // which room.right() must reach.
    const int right = mainFrame.right() + 1 + Gap;
    if (right + frame.width() - 1 <= room.right())
        sides.emplace_back(right, top);
    const int left = mainFrame.left() - Gap - frame.width();
    if (left >= room.left())
        sides.emplace_back(left, top);
    for (const QPoint& side : sides)
        if (CoveredArea(QRect(side, frame), openWindows) == 0)
            return side;

    // Sides rejected for an open window compete again here, ahead of the corners. The strict
    // comparison below keeps the earlier place on a tie, so a side wins over an equally covered
    // corner.
    std::vector<QPoint> places = sides;
    for (const int y : {room.top(), room.bottom() + 1 - frame.height()})
        for (const int x : {room.right() + 1 - frame.width(), room.left()})
            places.emplace_back(std::max(x, room.left()), std::max(y, room.top()));
    QPoint best = room.topLeft();
    long long bestArea = std::numeric_limits<long long>::max();
    for (const QPoint& at : places) {
        const QRect placed(at, frame);
        const long long area = CoveredArea(placed, controls) + CoveredArea(placed, openWindows);
        if (area < bestArea) {
            bestArea = area;
            best = at;
        }
    }
    return best;
}

QPoint KeptInRoom(const QRect& room, const QRect& frame)
{
    // The order of min and max matters: for a room from 0 to 999 and a frame 1200 wide, min gives
    // -200 at most and max then lifts it to 0.
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    return {x, y};
}

QPoint PlaceMainWindow(const QRect& room, const QSize& frame)
{
    const int x = frame.width() <= room.width() ? (room.width() - frame.width()) / 2 : 0;
    const int y = frame.height() <= room.height() ? (room.height() - frame.height()) / 2 : 0;
    return room.topLeft() + QPoint(x, y);
}

} // namespace vexilo
