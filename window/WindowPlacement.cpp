#include "WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace vexilo {

namespace {

constexpr int Gap = 8;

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
                         std::span<const QRect> controls)
{
    // The main window's top, moved up where the window would reach below the room.
    const int top = std::max(room.top(), std::min(mainFrame.top(), room.bottom() + 1 - frame.height()));
    const int right = mainFrame.right() + 1 + Gap;
    if (right + frame.width() - 1 <= room.right())
        return {right, top};
    const int left = mainFrame.left() - Gap - frame.width();
    if (left >= room.left())
        return {left, top};

    const int xs[] = {room.right() + 1 - frame.width(), room.left()};
    const int ys[] = {room.top(), room.bottom() + 1 - frame.height()};
    QPoint best = room.topLeft();
    long long bestArea = std::numeric_limits<long long>::max();
    for (const int y : ys)
        for (const int x : xs) {
            const QPoint at(std::max(x, room.left()), std::max(y, room.top()));
            const long long area = CoveredArea(QRect(at, frame), controls);
            if (area < bestArea) {
                bestArea = area;
                best = at;
            }
        }
    return best;
}

QPoint PlaceMainWindow(const QRect& room, const QSize& frame)
{
    const int x = frame.width() <= room.width() ? (room.width() - frame.width()) / 2 : 0;
    const int y = frame.height() <= room.height() ? (room.height() - frame.height()) / 2 : 0;
    return room.topLeft() + QPoint(x, y);
}

} // namespace vexilo
