#pragma once

#include "Canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace vexilo::testing_support {

// One line handed to the canvas: its pen colour and its ends in canvas pixels (rows downward).
struct RecordedLine {
    TColor Color;
    int X0, Y0, X1, Y1;
    bool operator==(const RecordedLine&) const = default;
};

// One text handed to the canvas, as it was asked for.
struct RecordedText {
    TColor Color;
    int X, Y;
    std::string Text;
    TTextAnchor Anchor;
    int PixelSize;
};

// A canvas that draws nothing and keeps every line, fill and text it is asked for.
class RecordingCanvas : public TCanvas {
public:
    explicit RecordingCanvas(int width = 400, int height = 300) : Width(width), Height(height) {}

    TRect ClipRect() const override { return {0, 0, Width, Height}; }
    void SetPenColor(TColor color) override { Color = color; }
    TColor PenColor() const override { return Color; }
    void DrawLine(int x0, int y0, int x1, int y1) override
    {
        Lines.push_back({Color, x0, y0, x1, y1});
    }
    void FillRect(const TRect& rect) override { Fills.push_back(rect); }
    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor, int pixelSize) override
    {
        Texts.push_back({Color, x, y, std::string(text), anchor, pixelSize});
    }

    int Width, Height;
    TColor Color = 0;
    std::vector<RecordedLine> Lines;
    std::vector<TRect> Fills;
    std::vector<RecordedText> Texts;
};

} // namespace vexilo::testing_support
