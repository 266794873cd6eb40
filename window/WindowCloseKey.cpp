/*
 * Gives a window its own action that closes it when the shortcut is pressed.
 */
#include "WindowCloseKey.h"

#include <QAction>
#include <QWidget>

namespace vexilo {

void AddCloseKey(QWidget& window)
{
    auto* close = new QAction(&window);
    close->setShortcut(CloseKey);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}

} // namespace vexilo
