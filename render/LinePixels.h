#pragma once

#include "Canvas.h"
#include "PixelCanvas.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vexilo {

// Which pixels of a picture its lines paint: a word can then be put where it covers no line.
class TLinePixels {
public:
    // painted: width x height pixels, row by row, 1 where a line paints one and else 0.
    TLinePixels(std::vector<TPixel> painted, int width, int height);

    // How many of the rectangle's pixels a line paints, or as many as enough where more do; the
    // part off the picture holds none.
    std::int64_t In(const TRect& rect,
                    std::int64_t enough = std::numeric_limits<std::int64_t>::max()) const;

private:
    std::vector<TPixel> Painted;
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
