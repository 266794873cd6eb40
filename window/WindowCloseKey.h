#pragma once

#include <QKeySequence>

class QWidget;

namespace vexilo {

// Escape closes each window beside the main one, whichever of them has the keyboard.
inline constexpr QKeySequence::StandardKey CloseKey = QKeySequence::Cancel;

void AddCloseKey(QWidget& window);

} // namespace vexilo
