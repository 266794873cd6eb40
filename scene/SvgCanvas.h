#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace vexilo {

// A canvas that keeps the lines and fills it is given, in order, and writes them out as an SVG
// document: one <line> per canvas line with its pen colour, one white <rect> per fill, all in
// canvas pixel coordinates.
class TSvgCanvas : public TCanvas {
public:
    TSvgCanvas(int width, int height);

    TRect ClipRect() const override { return {0, 0, Width, Height}; }
    void SetPenColor(TColor color) override { Pen = color; }
    TColor PenColor() const override { return Pen; }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const TRect& rect) override;

    std::string ToSvg() const;
    std::size_t LineCount() const;

private:
    struct Element {
        bool IsFill;
        TColor Color;
        int X0, Y0, X1, Y1; // a line's ends, or a fill's left, top, right and bottom
    };

    int Width;
    int Height;
    TColor Pen = 0;
    std::vector<Element> Elements;
};

} // namespace vexilo
