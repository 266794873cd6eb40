#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace vexilo {

// A window is placed before the window manager has framed it, so its title bar and borders are
// not yet counted and may carry it past the screen's edge. Once framed, the window is moved
// back within its screen's free area, once: a move that the user makes later is theirs.
void KeepOnScreenWhenFramed(QWidget& window);

// The size that a window's layout asks for once what the window was just given to show has
// been laid out.
QSize SettledSizeHint(QWidget& window);

// The wanted size of a window, within fits: one taller than fits is cut to it and scrolls, with
// room for its scroll bar beside the rows.
QSize SizeWithinRoom(const QWidget& window, QSize wanted, QSize fits);

// The size of a window whose rows scroll when it is cut, as those rows ask for it.
QSize UncutSizeOf(const QScrollArea& rows);

} // namespace vexilo
