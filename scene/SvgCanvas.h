#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace vexilo {

// A canvas that keeps the lines, fills and words it is given, in order, and writes them out as an
// SVG document: one <line> per canvas line with its pen colour, one white <rect> per fill, one
// <text> per text, all in canvas pixel coordinates.
class TSvgCanvas : public TCanvas {
public:
    TSvgCanvas(int width, int height);

    TRect ClipRect() const override { return {0, 0, Width, Height}; }
    void SetPenColor(TColor color) override { Pen = color; }
    TColor PenColor() const override { return Pen; }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const TRect& rect) override;
    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor,
                  int pixelSize) override;
    // As the pictures' font lays the words out, so that they are placed as on a PNG.
    TTextExtent TextExtent(std::string_view text, int pixelSize) const override;

    std::string ToSvg() const;
    std::size_t LineCount() const;

private:
    enum TKind : std::uint8_t { kindLine, kindFill, kindText };
    struct Element {
        TKind Kind;
        TColor Color;
        // A line's ends; a fill's left, top, right and bottom; a text's place, its size and its
        // number in Texts.
        int X0, Y0, X1, Y1;
    };
    struct Text {
        std::string Words;
        TTextAnchor Anchor;
    };

    int Width;
    int Height;
    TColor Pen = 0;
    std::vector<Element> Elements;
    std::vector<Text> Texts;
};

} // namespace vexilo
