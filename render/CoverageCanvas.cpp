#include "CoverageCanvas.h"

#include <algorithm>

namespace vexilo {

void TCoverageCanvas::DrawLine(int x0, int y0, int x1, int y1)
{
    if (!LineInPicture)
        LineInPicture = LineMeetsRect(x0, y0, x1, y1, Inner.ClipRect());
    Inner.DrawLine(x0, y0, x1, y1);
}

// Clips the parameter interval [0, 1] of the line against the four edges of the pixels' area,
// which reaches half a pixel beyond the outer pixel centres.
bool LineMeetsRect(int x0, int y0, int x1, int y1, const TRect& rect)
{
    if (rect.Left >= rect.Right || rect.Top >= rect.Bottom)
        return false;
    const double dx = double(x1) - x0;
    const double dy = double(y1) - y0;
    const double toEdge[4] = {x0 - (rect.Left - 0.5), (rect.Right - 0.5) - x0,
                              y0 - (rect.Top - 0.5), (rect.Bottom - 0.5) - y0};
    const double along[4] = {-dx, dx, -dy, dy};
    double enter = 0;
    double leave = 1;
    for (int edge = 0; edge < 4; ++edge) {
        if (along[edge] == 0) {
            if (toEdge[edge] < 0)
                return false;
            continue;
        }
        const double t = toEdge[edge] / along[edge];
        if (along[edge] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    return enter <= leave;
}

} // namespace vexilo
