#pragma once

#include "Canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// The font of an SVG's words: the family its text elements name, and how a text in it is laid
// out, so that the words are placed where a PNG of the same picture paints them. A font without
// a layout is none, and the canvas then has no words.
struct TSvgFont {
    std::string_view Family; // a text that outlives the canvas
    TTextExtent (*Extent)(std::string_view text, int pixelSize) = nullptr;
};

// A canvas that keeps the lines, fills and words it is given, in order, and writes them out as an
// SVG document: one <line> per canvas line with its pen colour, one white <rect> per fill, one
// <text> per text, all in canvas pixel coordinates.
class TSvgCanvas : public TCanvas {
public:
    TSvgCanvas(int width, int height, TSvgFont font);

    TRect ClipRect() const override { return {0, 0, Width, Height}; }
    void SetPenColor(TColor color) override { Pen = color; }
    TColor PenColor() const override { return Pen; }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const TRect& rect) override;
    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor,
                  int pixelSize) override;
    TTextExtent TextExtent(std::string_view text, int pixelSize) const override;

    std::string ToSvg() const;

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
    TSvgFont Font;
    TColor Pen = 0;
    std::vector<Element> Elements;
    std::vector<Text> Texts;
};

} // namespace vexilo
