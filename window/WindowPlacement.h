#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>

namespace vexilo {

// Where a window of the given frame size opens beside the main window, within room (the
// screen's free area): to its right where there is room, else to its left, else in the corner
// of room where it hides the least of the controls (rectangles in screen coordinates). A side
// that another open window already takes is passed over like a side without room, and the
// corner then hides the least of the controls and those windows together.
QPoint PlaceBesideWindow(const QRect& room, const QRect& mainFrame, const QSize& frame,
                         std::span<const QRect> controls, std::span<const QRect> openWindows = {});

// Where a window's frame goes to lie within room, moved as little as it can be: a frame larger
// than room keeps room's top or left edge, where its title bar is.
QPoint KeptInRoom(const QRect& room, const QRect& frame);

// Where the main window's frame opens: centred in room along each side where it fits, else
// from room's top or left edge, so that its title bar and its first controls are on the screen.
QPoint PlaceMainWindow(const QRect& room, const QSize& frame);

} // namespace vexilo
