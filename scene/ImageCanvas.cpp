#include "ImageCanvas.h"

#include "Colors.h"

#include <algorithm>
#include <cstdint>

namespace vexilo {

namespace {

// Wide enough for products of two 33-bit magnitudes, as far-off ends of a line give.
// GCC and Clang have it on every 64-bit target we build for.
__extension__ typedef __int128 Wide;

Wide FloorDiv(Wide numerator, Wide denominator) // denominator > 0
{
    const Wide q = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide numerator, Wide denominator) // denominator > 0
{
    const Wide q = numerator / denominator;
    return (numerator % denominator != 0 && numerator > 0) ? q + 1 : q;
}

QRgb PixelOf(TColor color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

QImage& AsThirtyTwoBit(QImage& image)
{
    const auto format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

} // namespace

ImageCanvas::ImageCanvas(QImage& image)
    : Image(AsThirtyTwoBit(image)), Width(image.width()), Height(image.height()),
      Stride(image.bytesPerLine() / qsizetype{sizeof(QRgb)}), PenPixel(PixelOf(0))
{
}

TRect ImageCanvas::ClipRect() const { return {0, 0, Width, Height}; }

void ImageCanvas::SetPenColor(TColor color)
{
    Pen = color;
    PenPixel = PixelOf(color);
}

void ImageCanvas::MoveTo(int x, int y)
{
    CurrentX = x;
    CurrentY = y;
}

void ImageCanvas::LineTo(int x, int y)
{
    DrawPixelLine(reinterpret_cast<QRgb*>(Image.bits()), Stride, Width, Height, PenPixel,
                  CurrentX, CurrentY, x, y);
    CurrentX = x;
    CurrentY = y;
}

void ImageCanvas::FillRect(const TRect& rect)
{
    const int left = std::max(rect.Left, 0);
    const int right = std::min(rect.Right, Width);
    const int top = std::max(rect.Top, 0);
    const int bottom = std::min(rect.Bottom, Height);
    if (left >= right || top >= bottom)
        return;
    const QRgb white = PixelOf(clWhite);
    QRgb* const pixels = reinterpret_cast<QRgb*>(Image.bits());
    for (int row = top; row < bottom; ++row)
        std::fill(pixels + row * Stride + left, pixels + row * Stride + right, white);
}

void DrawPixelLine(QRgb* pixels, qsizetype stride, int imageWidth, int imageHeight, QRgb pixel,
                   int x0, int y0, int x1, int y1)
{
    const std::int64_t width = imageWidth;
    const std::int64_t height = imageHeight;
    if (width <= 0 || height <= 0)
        return;

    // Work in (a, b): a along the longer axis, b along the other one.
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    const std::int64_t a0 = steep ? y0 : x0;
    const std::int64_t b0 = steep ? x0 : y0;
    const std::int64_t da = steep ? dy : dx;
    const std::int64_t db = steep ? dx : dy;
    const std::int64_t aSize = steep ? height : width;
    const std::int64_t bSize = steep ? width : height;
    const int sa = da < 0 ? -1 : 1;
    const int sb = db < 0 ? -1 : 1;
    const std::int64_t n = da < 0 ? -da : da; // steps along a
    const std::int64_t m = db < 0 ? -db : db; // m <= n

    // Step i (0..n) paints a = a0 + sa·i, b = b0 + sb·k(i) with k(i) = floor((2·i·m + n) / 2n).
    std::int64_t first = 0;
    std::int64_t last = n;
    std::int64_t k = 0;
    std::int64_t error = n; // 2·i·m + n − 2n·k(i), kept in [0, 2n)
    const bool inside = x0 >= 0 && x0 < width && y0 >= 0 && y0 < height && x1 >= 0 &&
                        x1 < width && y1 >= 0 && y1 < height;
    if (!inside) {
        // The steps whose a lies on the image.
        const std::int64_t aFirst = sa > 0 ? -a0 : a0 - (aSize - 1);
        const std::int64_t aLast = sa > 0 ? aSize - 1 - a0 : a0;
        first = std::max(first, aFirst);
        last = std::min(last, aLast);
        // The offsets k whose b lies on the image, turned into steps: k(i) never falls as i grows.
        const std::int64_t kLow = sb > 0 ? -b0 : b0 - (bSize - 1);
        const std::int64_t kHigh = sb > 0 ? bSize - 1 - b0 : b0;
        if (m == 0) {
            if (kLow > 0 || kHigh < 0)
                return;
        } else {
            // k(i) >= kLow  <=>  i >= (2·kLow − 1)·n / 2m;  k(i) <= kHigh  <=>  i < (2·kHigh + 1)·n / 2m
            const Wide twoM = Wide{2} * m;
            const Wide iLow = CeilDiv((Wide{2} * kLow - 1) * n, twoM);
            const Wide iHigh = CeilDiv((Wide{2} * kHigh + 1) * n, twoM) - 1;
            if (iLow > first)
                first = iLow > last ? last + 1 : static_cast<std::int64_t>(iLow);
            if (iHigh < last)
                last = iHigh < first ? first - 1 : static_cast<std::int64_t>(iHigh);
        }
        if (first > last)
            return;
        if (n > 0) {
            const Wide numerator = Wide{2} * first * m + n;
            const Wide twoN = Wide{2} * n;
            const Wide kFirst = FloorDiv(numerator, twoN);
            k = static_cast<std::int64_t>(kFirst);
            error = static_cast<std::int64_t>(numerator - twoN * kFirst);
        }
    }

    const std::int64_t aStep = steep ? sa * stride : sa;
    const std::int64_t bStep = steep ? sb : sb * stride;
    const std::int64_t a = a0 + sa * first;
    const std::int64_t b = b0 + sb * k;
    const std::int64_t x = steep ? b : a;
    const std::int64_t y = steep ? a : b;
    QRgb* p = pixels + y * stride + x;
    const std::int64_t twoM = 2 * m;
    const std::int64_t twoN = 2 * n;
    for (std::int64_t i = first;; ++i) {
        *p = pixel;
        if (i == last)
            break;
        error += twoM;
        const bool minorStep = error >= twoN; // hard to predict: kept free of branches
        error -= minorStep ? twoN : 0;
        p += aStep + (minorStep ? bStep : 0);
    }
}

} // namespace vexilo
