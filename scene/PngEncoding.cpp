#include "PngEncoding.h"

#include "Exceptions.h"

#include <QBuffer>

namespace vexilo {

QByteArray EncodePng(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception("Cannot encode the picture as PNG");
    return data;
}

} // namespace vexilo
