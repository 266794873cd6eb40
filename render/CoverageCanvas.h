#pragma once

#include "Canvas.h"

namespace vexilo {

// Passes every call on to another canvas and notes whether any line reaches that canvas's
// picture, so that a picture showing nothing of its figure can be told from one that does.
class TCoverageCanvas : public TCanvas {
public:
    explicit TCoverageCanvas(TCanvas& inner) : Inner(inner) {}

    TRect ClipRect() const override { return Inner.ClipRect(); }
    void SetPenColor(TColor color) override { Inner.SetPenColor(color); }
    TColor PenColor() const override { return Inner.PenColor(); }
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const TRect& rect) override { Inner.FillRect(rect); }
    // Words name what the picture shows; they are not the figure.
    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor, int pixelSize) override
    {
        Inner.DrawText(x, y, text, anchor, pixelSize);
    }
    TTextExtent TextExtent(std::string_view text, int pixelSize) const override
    {
        return Inner.TextExtent(text, pixelSize);
    }

    bool AnyLineInPicture() const { return LineInPicture; }

private:
    TCanvas& Inner;
    bool LineInPicture = false;
};

// Whether the line between two pixel centres passes over any pixel of the rectangle.
bool LineMeetsRect(int x0, int y0, int x1, int y1, const TRect& rect);

} // namespace vexilo
