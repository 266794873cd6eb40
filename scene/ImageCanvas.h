#pragma once

#include "Canvas.h"

#include <QImage>

namespace vexilo {

// The picture's canvas: draws into the pixels of a 32-bit QImage, one line costing no more than
// its pixels and a few checks. Lines are held back and drawn a few hundred at a time, in the
// order given: the engine then works out many ends in a row instead of waiting on each line's
// loop. They reach the image at the latest on Flush, on FillRect, on DrawText and when the
// canvas ends.
// The image belongs to the caller, must outlive the canvas and keep its size, and is changed
// only through the canvas while the canvas lives; copies of it may be taken at any time and are
// never drawn into.
class TImageCanvas : public TCanvas {
public:
    // An image of another format is converted to Format_RGB32 first.
    explicit TImageCanvas(QImage& image);
    ~TImageCanvas() override;
    TImageCanvas(const TImageCanvas&) = delete;
    TImageCanvas& operator=(const TImageCanvas&) = delete;

    TRect ClipRect() const override;
    void SetPenColor(TColor color) override;
    TColor PenColor() const override { return Pen; }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const TRect& rect) override;
    void Flush() override;
    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor,
                  int pixelSize) override;

private:
    struct TWaitingLine {
        int X0, Y0, X1, Y1;
        QRgb Pixel;
    };

    QRgb* OwnPixels();
    void DrawWaitingLines();

    static constexpr int QueueLength = 256;

    QImage& Image;
    QRgb* Pixels; // the image's own pixels, taken again only when a copy shares them
    int Width;
    int Height;
    qsizetype Stride; // pixels from one row to the next
    TColor Pen = 0;
    QRgb PenPixel;
    TWaitingLine Queue[QueueLength];
    TWaitingLine* QueueNext = Queue;
};

// A one-pixel line with both end pixels, clipped to the image: it paints exactly the pixels of
// the unclipped line that fall inside, whatever the ends. Along the longer axis every step paints
// one pixel; the other coordinate is the exact one rounded, halves away from the start.
void DrawPixelLine(QRgb* pixels, qsizetype stride, int width, int height, QRgb pixel, int x0,
                   int y0, int x1, int y1);

} // namespace vexilo
