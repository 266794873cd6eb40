#pragma once

#include "PictureFile.h"
#include "WindowTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSize>

#include <algorithm>

namespace vexilo::window_testing {

// What the Picture Window must show at a size in device pixels: white, and in its middle the
// export's PNG of the smaller side.
inline QImage ExpectedLargePicture(QSize size, int figureIndex, const Values5& values,
                                   TViewProjection projection = viewPerspective)
{
    const int side = std::min(size.width(), size.height());
    const TPicture exported =
        MakePicture(TPictureKind::Png, side, figureIndex, FromArray(values), projection);
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.drawImage((size.width() - side) / 2, (size.height() - side) / 2,
                      QImage::fromData(exported.Data));
    return expected;
}

} // namespace vexilo::window_testing
