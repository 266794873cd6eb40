#pragma once

#include "Colors.h"

#include <QColor>

#include <cstdlib>

namespace vexilo::bench {

inline QRgb PixelOf(TColor color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

// The textbook all-octant Bresenham loop, independent of the picture's own line routine. The
// lines it is given all lie on the picture, so it needs no clipping.
inline void PlainLine(QRgb* pixels, qsizetype stride, QRgb pixel, int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        pixels[y0 * stride + x0] = pixel;
        if (x0 == x1 && y0 == y1)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

} // namespace vexilo::bench
