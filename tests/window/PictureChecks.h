/*
 * Helpers for picture tests: one writes an export to disk and reads it back, the others examine
 * pictures pixel by pixel.
 */
#pragma once

#include "PictureFile.h"
#include "WindowTestSupport.h"

#include <QImage>
#include <QTemporaryDir>

namespace vexilo::window_testing {

// The picture that the export writes for the same figure and values.
inline QImage ExportedPicture(int figureIndex, const Values5& values)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("picture.png");
    WritePicture(file, figureIndex, FromArray(values));
    // The picture is fully loaded here, before the temporary folder is deleted on return.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

inline int PixelsDiffering(const QImage& a, const QImage& b)
{
    // A size mismatch gives -1, apart from the 0 of equal pictures, and keeps pixel() inside b.
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

inline bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}


} // namespace vexilo::window_testing
