#pragma once

#include <QByteArray>
#include <QImage>

namespace vexilo {

// The bytes of a PNG file of the image. Raises Exception when Qt cannot encode it.
QByteArray EncodePng(const QImage& image);

} // namespace vexilo
