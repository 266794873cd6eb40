#pragma once

#include "Canvas.h"

#include <QImage>

namespace vexilo {

// The picture's canvas: draws straight into the pixels of a 32-bit QImage, one line costing
// no more than its pixels and a few checks. The image belongs to the caller, must outlive the
// canvas and keep its size, and is changed only through the canvas while the canvas lives;
// copies of it may be taken at any time and are never drawn into.
class ImageCanvas : public TCanvas {
public:
    // An image of another format is converted to Format_RGB32 first.
    explicit ImageCanvas(QImage& image);

    TRect ClipRect() const override;
    void SetPenColor(TColor color) override;
    TColor PenColor() const override { return Pen; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(const TRect& rect) override;

private:
    QRgb* OwnPixels();

    QImage& Image;
    QRgb* Pixels; // the image's own pixels, taken again only when a copy shares them
    int Width;
    int Height;
    qsizetype Stride; // pixels from one row to the next
    TColor Pen = 0;
    QRgb PenPixel;
    int CurrentX = 0;
    int CurrentY = 0;
};

// A one-pixel line with both end pixels, clipped to the image: it paints exactly the pixels of
// the unclipped line that fall inside, whatever the ends. Along the longer axis every step paints
// one pixel; the other coordinate is the exact one rounded, halves away from the start.
void DrawPixelLine(QRgb* pixels, qsizetype stride, int width, int height, QRgb pixel, int x0,
                   int y0, int x1, int y1);

} // namespace vexilo
