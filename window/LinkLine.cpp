/*
 * Turns a left-button release inside the label into a click signal, after QLabel has handled the
 * release itself.
 */
#include "LinkLine.h"

#include <QMouseEvent>

namespace vexilo {

LinkLine::LinkLine(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void LinkLine::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click(this);
}

} // namespace vexilo
