#include "ImageCanvas.h"

#include "PictureFont.h"

namespace vexilo {

namespace {

QImage& AsThirtyTwoBit(QImage& image)
{
    const auto format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

// bits() detaches the image from any copy, once, before the canvas draws.
TPixel* PixelsOf(QImage& image) { return reinterpret_cast<TPixel*>(image.bits()); }

} // namespace

static_assert(sizeof(QRgb) == sizeof(TPixel));

TImageCanvas::TImageCanvas(QImage& image)
    : TPixelCanvas(PixelsOf(AsThirtyTwoBit(image)), image.width(), image.height(),
                   image.bytesPerLine() / qsizetype{sizeof(TPixel)}, pixelArgbWord),
      Image(image)
{
}

void TImageCanvas::DrawText(int x, int y, std::string_view text, TTextAnchor anchor,
                            int pixelSize)
{
    const int start = TextStart(x, PictureTextExtent(text, pixelSize).Advance, anchor);
    PaintText(reinterpret_cast<QRgb*>(Pixels), Image.bytesPerLine() / qsizetype{sizeof(QRgb)},
              Image.width(), Image.height(), start, y, text, pixelSize,
              PixelOf(PenColor(), pixelArgbWord));
}

TTextExtent TImageCanvas::TextExtent(std::string_view text, int pixelSize) const
{
    return PictureTextExtent(text, pixelSize);
}

} // namespace vexilo
