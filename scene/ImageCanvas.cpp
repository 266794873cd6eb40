/*
 * Lets a canvas draw straight into a caller's QImage, by bringing it to 32 bits a pixel and
 * handing its pixel memory to the base class.
 */
#include "ImageCanvas.h"

#include "PictureFont.h"

namespace vexilo {

namespace {

QImage& AsThirtyTwoBit(QImage& image)
{
    const auto format = image.format();
    // These three share one layout, a 0xAARRGGBB word a pixel, and stay as they are; any other is
    // converted in the caller's own image.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

// bits() detaches the image from any copy, once, before the canvas draws.
TPixel* PixelsOf(QImage& image) { return reinterpret_cast<TPixel*>(image.bits()); }

} // namespace

static_assert(sizeof(QRgb) == sizeof(TPixel));

// The row step is passed in pixels, not bytes: 400 bytes a line make 100.
TImageCanvas::TImageCanvas(QImage& image)
    : TWordsCanvas(PixelsOf(AsThirtyTwoBit(image)), image.width(), image.height(),
                   image.bytesPerLine() / qsizetype{sizeof(TPixel)}, pixelArgbWord,
                   PictureGlyphs())
{
}

} // namespace vexilo
