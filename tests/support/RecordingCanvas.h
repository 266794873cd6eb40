#pragma once

#include "Canvas.h"

#include <vector>

namespace vexilo::testing_support {

// One line handed to the canvas: its pen colour and its ends in canvas pixels (rows downward).
struct RecordedLine {
    TColor Color;
    int X0, Y0, X1, Y1;
    bool operator==(const RecordedLine&) const = default;
};

// A canvas that draws nothing and keeps every line and fill it is asked for.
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

    int Width, Height;
    TColor Color = 0;
    std::vector<RecordedLine> Lines;
    std::vector<TRect> Fills;
};

} // namespace vexilo::testing_support
