#pragma once

class QWidget;

namespace vexilo {

// A window is placed before the window manager has framed it, so its title bar and borders are
// not yet counted and may carry it past the screen's edge. Once framed, the window is moved
// back within its screen's free area, once: a move that the user makes later is theirs.
void KeepOnScreenWhenFramed(QWidget& window);

} // namespace vexilo
