#include "LinePixels.h"

#include <algorithm>
#include <utility>

namespace vexilo {

TLinePixels::TLinePixels(std::vector<TPixel> painted, int width, int height)
    : Sums(std::move(painted)), Width(width), Height(height)
{
    // Each row's running count, then the row above added: at most width x height, which a
    // pixel's 32 bits hold for every picture the program makes.
    for (int y = 0; y < Height; ++y) {
        TPixel* row = Sums.data() + static_cast<std::ptrdiff_t>(y) * Width;
        TPixel across = 0;
        for (int x = 0; x < Width; ++x) {
            across += row[x] != 0 ? 1 : 0;
            row[x] = across + (y > 0 ? row[x - Width] : 0);
        }
    }
}

std::int64_t TLinePixels::Sum(int x, int y) const
{
    if (x < 0 || y < 0)
        return 0;
    return Sums[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                static_cast<std::size_t>(x)];
}

std::int64_t TLinePixels::In(const TRect& rect) const
{
    const TRect r = OnCanvas(rect, Width, Height);
    if (r.IsEmpty())
        return 0;
    return Sum(r.Right - 1, r.Bottom - 1) - Sum(r.Left - 1, r.Bottom - 1) -
           Sum(r.Right - 1, r.Top - 1) + Sum(r.Left - 1, r.Top - 1);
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
