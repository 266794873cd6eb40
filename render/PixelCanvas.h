#pragma once

#include "Canvas.h"

#include <cstddef>
#include <cstdint>

namespace vexilo {

// One pixel of a 32-bit picture.
using TPixel = std::uint32_t;

// How a pixel holds its colour, opaque: Qt's images read a pixel as the word 0xAARRGGBB; a
// browser's canvas keeps the bytes R, G, B, A, which a little-endian word reads as 0xAABBGGRR.
enum TPixelOrder : std::uint8_t { pixelArgbWord, pixelRgbaBytes };

constexpr TPixel PixelOf(TColor color, TPixelOrder order)
{
    const TPixel opaque = 0xFF000000u;
    if (order == pixelRgbaBytes)
        return opaque | (color & 0xFFFFFFu);
    return opaque | (TPixel(RedOf(color)) << 16) | (TPixel(GreenOf(color)) << 8) |
           TPixel(BlueOf(color));
}

// A canvas on rows of 32-bit pixels that belong to the caller: one line costing no more than its
// pixels and a few checks.
class TPixelCanvas : public TCanvas {
public:
    // stride: pixels from one row to the next.
    TPixelCanvas(TPixel* pixels, int width, int height, std::ptrdiff_t stride, TPixelOrder order);
    TPixelCanvas(const TPixelCanvas&) = delete;
    TPixelCanvas& operator=(const TPixelCanvas&) = delete;

    TRect ClipRect() const override;
    void SetPenColor(TColor color) override;
    TColor PenColor() const override { return Pen; }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const TRect& rect) override;

protected:
    TPixel* Pixels;

private:
    int Width;
    int Height;
    std::ptrdiff_t Stride;
    TPixelOrder Order;
    TColor Pen = 0;
    TPixel PenPixel;
};

// A one-pixel line with both end pixels, clipped to the picture: it paints exactly the pixels of
// the unclipped line that fall inside, whatever the ends. Along the longer axis every step paints
// one pixel; the other coordinate is the exact one rounded, halves away from the start.
void DrawPixelLine(TPixel* pixels, std::ptrdiff_t stride, int width, int height, TPixel pixel,
                   int x0, int y0, int x1, int y1);

} // namespace vexilo
