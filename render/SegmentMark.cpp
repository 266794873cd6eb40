/*
 * Paints a wide line with a disc and a ring at each end using nothing but the canvas's one-pixel
 * DrawLine. DrawSegmentMark sets the pen once, and every stroke, including the rows that Ring lays
 * down, takes that colour, so the pen is set first and put back last.
 */
#include "SegmentMark.h"

#include "SceneValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vexilo {

namespace {

constexpr double LineWidth = 3;
constexpr double RingRadius = 4;
constexpr double RingWidth = 1.5;

// The pixels whose centres lie from inner to outer away from (x, y), row by row: a disc where
// inner is 0.
void Ring(TCanvas& canvas, int x, int y, double inner, double outer)
{
    const int reach = static_cast<int>(std::floor(outer));
    for (int dy = -reach; dy <= reach; ++dy) {
        const double across = outer * outer - dy * dy;
        if (across < 0)
            continue;
        const int out = static_cast<int>(std::floor(std::sqrt(across)));
        const double within = inner * inner - dy * dy;
        // Rows beyond the hole are one run. With radii 3.25 and 4.75, row 4 runs from -2 to 2,
        // while row 3 splits into -3 to -2 and 2 to 3.
        if (inner <= 0 || within <= 0) {
            canvas.DrawLine(x - out, y + dy, x + out, y + dy);
            continue;
        }
        const int in = static_cast<int>(std::ceil(std::sqrt(within)));
        // A row may have no pixel centre between the radii; without this test the two runs would
        // be drawn backwards.
        if (in <= out) {
            canvas.DrawLine(x - out, y + dy, x - in, y + dy);
            canvas.DrawLine(x + in, y + dy, x + out, y + dy);
        }
    }
}

} // namespace

void DrawSegmentMark(TCanvas& canvas, const TDrawnLine& line, double scale)
{
    const TColor pen = canvas.PenColor();
    canvas.SetPenColor(clSegmentMark);
    // Parallel one-pixel lines, side by side across the line's shorter extent, make it wide.
    const int width = std::max(1, static_cast<int>(std::lround(LineWidth * scale)));
    const bool steep = std::abs(line.Y1 - line.Y0) > std::abs(line.X1 - line.X0);
    for (int k = 0; k < width; ++k) {
        // Centres the strokes: width 3 gives -1, 0, 1, and an even width puts its extra stroke on
        // the positive side, as 4 gives -1 to 2.
        const int offset = k - (width - 1) / 2;
        const int dx = steep ? offset : 0, dy = steep ? 0 : offset;
        canvas.DrawLine(line.X0 + dx, line.Y0 + dy, line.X1 + dx, line.Y1 + dy);
    }
    for (const auto& [x, y] : {std::pair{line.X0, line.Y0}, std::pair{line.X1, line.Y1}}) {
        Ring(canvas, x, y, 0, width / 2.0);
        Ring(canvas, x, y, (RingRadius - RingWidth / 2) * scale, (RingRadius + RingWidth / 2) * scale);
    }
    canvas.SetPenColor(pen);
}

// A 788-pixel picture gives 2; one smaller than the window's still gives 1, so the mark never gets
// thinner.
double MarkScaleOf(int pictureSize)
{
    return std::max(1.0, static_cast<double>(pictureSize) / PictureSize);
}

} // namespace vexilo
