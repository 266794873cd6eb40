#pragma once

#include "Canvas.h"
#include "PixelCanvas.h"

#include <cstdint>
#include <vector>

namespace vexilo {

// Which pixels of a picture its lines paint, summed so that the count in any rectangle is read
// at once: a word can then be put where it covers no line.
class TLinePixels {
public:
    // painted: width x height pixels, row by row, 0 where no line paints one.
    TLinePixels(std::vector<TPixel> painted, int width, int height);

    // How many of the rectangle's pixels a line paints; the part off the picture holds none.
    std::int64_t In(const TRect& rect) const;

private:
    // Sum(x, y) - how many painted pixels lie at or above row y and at or left of column x.
    std::int64_t Sum(int x, int y) const;

    std::vector<TPixel> Sums;
    int Width, Height;
};

// Passes every call on to another canvas of width x height pixels and notes the pixels each line
// paints, by the pictures' own line routine; a fill clears what it covers.
class TLinePixelsCanvas : public TCanvas {
public:
    TLinePixelsCanvas(TCanvas& inner, int width, int height);

    TRect ClipRect() const override { return Inner.ClipRect(); }
    void SetPenColor(TColor color) override { Inner.SetPenColor(color); }
    TColor PenColor() const override { return Inner.PenColor(); }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void Flush() override { Inner.Flush(); }
    void FillRect(const TRect& rect) override;
    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor, int pixelSize) override
    {
        Inner.DrawText(x, y, text, anchor, pixelSize);
    }
    TTextExtent TextExtent(std::string_view text, int pixelSize) const override
    {
        return Inner.TextExtent(text, pixelSize);
    }

    // The pixels the lines so far have painted; the canvas notes none after.
    TLinePixels TakePixels();

private:
    TCanvas& Inner;
    int Width, Height;
    std::vector<TPixel> Painted;
};

} // namespace vexilo
