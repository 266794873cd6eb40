#include "PictureWidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace vexilo {

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::CreatePicture(int width, int height)
{
    Image = QImage(width, height, QImage::Format_RGB32);
    Image.fill(Qt::white);
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    painter.drawImage(QPoint(0, 0), Image);
}

} // namespace vexilo
