#include "LinePixels.h"

#include <algorithm>
#include <utility>

namespace vexilo {

TLinePixels::TLinePixels(std::vector<TPixel> painted, int width, int height)
    : Painted(std::move(painted)), Width(width), Height(height)
{
}

// Counted row by row, where a word's few rows cost little; a place that is to cover no line is
// settled by the first row that a line crosses.
std::int64_t TLinePixels::In(const TRect& rect, std::int64_t enough) const
{
    const TRect r = OnCanvas(rect, Width, Height);
    std::int64_t painted = 0;
    for (int y = r.Top; y < r.Bottom && r.Left < r.Right && painted < enough; ++y) {
        const TPixel* row = Painted.data() + static_cast<std::ptrdiff_t>(y) * Width;
        TPixel across = 0; // a row of a picture holds far fewer than 2^32 pixels
        for (int x = r.Left; x < r.Right; ++x)
            across += row[x];
        painted += across;
    }
    return painted;
}

TLinePixelsCanvas::TLinePixelsCanvas(TCanvas& inner, int width, int height)
    : Inner(inner), Width(std::max(width, 0)), Height(std::max(height, 0)),
      Painted(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0)
{
}

void TLinePixelsCanvas::DrawLine(int x0, int y0, int x1, int y1)
{
    Inner.DrawLine(x0, y0, x1, y1);
    if (!Painted.empty())
        DrawPixelLine(Painted.data(), Width, Width, Height, 1, x0, y0, x1, y1);
}

void TLinePixelsCanvas::FillRect(const TRect& rect)
{
    Inner.FillRect(rect);
    const TRect r = OnCanvas(rect, Width, Height);
    for (int y = r.Top; y < r.Bottom && !r.IsEmpty(); ++y) {
        const auto row = Painted.begin() + static_cast<std::ptrdiff_t>(y) * Width;
        std::fill(row + r.Left, row + r.Right, 0);
    }
}

TLinePixels TLinePixelsCanvas::TakePixels()
{
    TLinePixels pixels(std::move(Painted), Width, Height);
    Painted.clear();
    return pixels;
}

} // namespace vexilo
