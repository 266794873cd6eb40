#include "PixelCanvas.h"

#include <algorithm>
#include <cstdint>

namespace vexilo {

namespace {

// floor((x·y + c) / d) and its remainder, exact for x, y, c and d below 2^40 (d > 0): the product
// is carried in two 64-bit words and divided sixteen bits at a time. A quotient beyond 2^62 comes
// back as 2^62, more steps than any line has.
struct TQuotient {
    std::uint64_t Quotient;
    std::uint64_t Remainder;
};

TQuotient DivideProduct(std::uint64_t x, std::uint64_t y, std::uint64_t c, std::uint64_t d)
{
    constexpr std::uint64_t Low32 = 0xFFFFFFFFu;
    constexpr std::uint64_t Cap = std::uint64_t{1} << 62;
    const std::uint64_t xl = x & Low32, xh = x >> 32, yl = y & Low32, yh = y >> 32;
    const std::uint64_t cross = xh * yl + xl * yh; // below 2^49
    std::uint64_t low = xl * yl;
    std::uint64_t high = xh * yh + (cross >> 32);
    const std::uint64_t crossLow = (cross & Low32) << 32;
    low += crossLow;
    high += low < crossLow ? 1 : 0;
    low += c;
    high += low < c ? 1 : 0;

    std::uint64_t quotient = 0, remainder = 0;
    for (int shift = 112; shift >= 0; shift -= 16) {
        const std::uint64_t chunk = ((shift >= 64 ? high >> (shift - 64) : low >> shift)) & 0xFFFF;
        remainder = (remainder << 16) | chunk; // below 2^56
        quotient = quotient >= (Cap >> 16) ? Cap : (quotient << 16) | (remainder / d);
        remainder %= d;
    }
    return {std::min(quotient, Cap), remainder};
}

} // namespace

TPixelCanvas::TPixelCanvas(TPixel* pixels, int width, int height, std::ptrdiff_t stride,
                           TPixelOrder order)
    : Pixels(pixels), Width(width), Height(height), Stride(stride), Order(order),
      PenPixel(PixelOf(Pen, order))
{
}

TRect TPixelCanvas::ClipRect() const { return {0, 0, Width, Height}; }

void TPixelCanvas::SetPenColor(TColor color)
{
    Pen = color;
    PenPixel = PixelOf(color, Order);
}

void TPixelCanvas::FillRect(const TRect& rect)
{
    const TRect fill = OnCanvas(rect, Width, Height);
    if (fill.IsEmpty())
        return;
    const TPixel white = PixelOf(clWhite, Order);
    if (fill.Left == 0 && fill.Right == Stride) { // whole rows, one after the other in memory
        std::fill(Pixels + fill.Top * Stride, Pixels + fill.Bottom * Stride, white);
        return;
    }
    for (int row = fill.Top; row < fill.Bottom; ++row)
        std::fill(Pixels + row * Stride + fill.Left, Pixels + row * Stride + fill.Right, white);
}

// Step i (0..n) along the longer axis a paints b = b0 + sb·k(i), k(i) = floor((2·i·m + n) / 2n),
// with n the steps along a and m <= n those along b; error tracks 2·i·m + n − 2n·k(i) in [0, 2n).
// The minor step is hard to predict, so the loop keeps it free of branches.
template <typename Int>
void PaintSteps(TPixel* p, std::ptrdiff_t aStep, std::ptrdiff_t bStep, TPixel pixel, Int steps,
                Int error, Int m, Int n)
{
    const Int twoM = 2 * m;
    const Int twoN = 2 * n;
    for (;;) {
        *p = pixel;
        if (steps == 0)
            break;
        --steps;
        error += twoM;
        const bool minorStep = error >= twoN;
        error -= minorStep ? twoN : 0;
        p += aStep + (minorStep ? bStep : 0);
    }
}

namespace {

// The picture's every line has both ends on the image: 32-bit steps, no clipping. The longer
// axis is chosen by selecting the steps, not by a jump, as steep and flat lines alternate.
inline bool DrawLineOnImage(TPixel* pixels, std::ptrdiff_t stride, int imageWidth, int imageHeight,
                            TPixel pixel, int x0, int y0, int x1, int y1)
{
    const auto onImage = [&](int x, int y) {
        return static_cast<unsigned>(x) < static_cast<unsigned>(imageWidth) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(imageHeight);
    };
    if (!(onImage(x0, y0) && onImage(x1, y1)))
        return false;
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const std::ptrdiff_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -stride : stride;
    const bool steep = ady > adx;
    const int n = steep ? ady : adx, m = steep ? adx : ady;
    PaintSteps(pixels + y0 * stride + x0, steep ? yStep : xStep, steep ? xStep : yStep, pixel, n,
               n, m, n);
    return true;
}

} // namespace

void DrawPixelLine(TPixel* pixels, std::ptrdiff_t stride, int imageWidth, int imageHeight, TPixel pixel,
                   int x0, int y0, int x1, int y1)
{
    if (DrawLineOnImage(pixels, stride, imageWidth, imageHeight, pixel, x0, y0, x1, y1))
        return;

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
    const std::int64_t n = da < 0 ? -da : da; // below 2^32
    const std::int64_t m = db < 0 ? -db : db; // m <= n

    // The steps whose a lies on the image.
    std::int64_t first = std::max<std::int64_t>(0, sa > 0 ? -a0 : a0 - (aSize - 1));
    std::int64_t last = std::min(n, sa > 0 ? aSize - 1 - a0 : a0);
    // The offsets k whose b lies on the image, turned into steps: k(i) never falls as i grows.
    const std::int64_t kLow = sb > 0 ? -b0 : b0 - (bSize - 1);
    const std::int64_t kHigh = sb > 0 ? bSize - 1 - b0 : b0;
    if (m == 0) {
        if (kLow > 0 || kHigh < 0)
            return;
    } else {
        // k(i) >= kLow  <=>  i >= (2·kLow − 1)·n / 2m, which only bites for kLow >= 1;
        // k(i) <= kHigh  <=>  i < (2·kHigh + 1)·n / 2m, never for kHigh < 0.
        const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
        const auto ceilOf = [&](std::int64_t factor) {
            return static_cast<std::int64_t>(DivideProduct(u(factor), u(n), u(2 * m - 1), u(2 * m)).Quotient);
        };
        if (kHigh < 0)
            return;
        if (kLow >= 1) {
            const std::int64_t iLow = ceilOf(2 * kLow - 1);
            if (iLow > first)
                first = iLow > last ? last + 1 : iLow;
        }
        const std::int64_t iHigh = ceilOf(2 * kHigh + 1) - 1;
        if (iHigh < last)
            last = iHigh < first ? first - 1 : iHigh;
    }
    if (first > last)
        return;
    std::int64_t k = 0;
    std::int64_t error = n;
    if (n > 0) {
        const TQuotient kFirst = DivideProduct(static_cast<std::uint64_t>(2 * first),
                                               static_cast<std::uint64_t>(m),
                                               static_cast<std::uint64_t>(n),
                                               static_cast<std::uint64_t>(2 * n));
        k = static_cast<std::int64_t>(kFirst.Quotient);
        error = static_cast<std::int64_t>(kFirst.Remainder);
    }

    const std::ptrdiff_t aStep = steep ? sa * stride : sa;
    const std::ptrdiff_t bStep = steep ? sb : sb * stride;
    const std::int64_t a = a0 + sa * first;
    const std::int64_t b = b0 + sb * k;
    const std::int64_t x = steep ? b : a;
    const std::int64_t y = steep ? a : b;
    PaintSteps(pixels + y * stride + x, aStep, bStep, pixel, last - first, error, m, n);
}

// A line on the image is drawn here; only one that leaves it goes into the clipped routine.
void TPixelCanvas::DrawLine(int x0, int y0, int x1, int y1)
{
    if (!DrawLineOnImage(Pixels, Stride, Width, Height, PenPixel, x0, y0, x1, y1))
        DrawPixelLine(Pixels, Stride, Width, Height, PenPixel, x0, y0, x1, y1);
}

} // namespace vexilo
