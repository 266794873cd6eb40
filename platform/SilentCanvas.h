#pragma once

#include "Canvas.h"

namespace vexilo {

// A canvas of a given size that draws nothing but keeps its pen colour: for a pantograph that
// only computes, such as the readout's or one whose segments another view draws.
class TSilentCanvas final : public TCanvas {
public:
    TSilentCanvas(int width, int height) : Width(width), Height(height) {}
    TRect ClipRect() const override { return {0, 0, Width, Height}; }
    void SetPenColor(TColor color) override { Pen = color; }
    TColor PenColor() const override { return Pen; }
    void DrawLine(int, int, int, int) override {}
    void FillRect(const TRect&) override {}

private:
    int Width;
    int Height;
    TColor Pen = 0;
};

} // namespace vexilo
