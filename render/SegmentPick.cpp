#include "SegmentPick.h"

#include "SilentCanvas.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vexilo {

namespace {

// Told of every segment of a redraw, it keeps the nearest drawn one.
class TNearestSegment final : public TSegmentTracer {
public:
    TNearestSegment(double x, double y, double limit) : X(x), Y(y), Limit(limit) {}

    void Segment(const THVector& /*From*/, const THVector& /*To*/) override { ++Count; }
    void Drawn(const TDrawnLine& Line) override
    {
        const double distance = PixelDistance(X, Y, Line);
        if (distance <= Limit && (Nearest.Segment == 0 || distance < Nearest.Distance))
            Nearest = {Count, distance};
    }

    TSegmentPick Nearest;

private:
    double X, Y, Limit;
    int Count = 0;
};

} // namespace

double PixelDistance(double x, double y, const TDrawnLine& line)
{
    const double x0 = line.X0, y0 = line.Y0;
    const double dx = static_cast<double>(line.X1) - x0;
    const double dy = static_cast<double>(line.Y1) - y0;
    const double lengthSquared = dx * dx + dy * dy;
    // The point's foot on the line, held within the ends; a line of one pixel is that pixel.
    const double t =
        lengthSquared > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / lengthSquared, 0.0, 1.0)
                          : 0.0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

TSegmentPick PickSegment(int width, int height, const TFigure* figure, const TSceneValues& values,
                         TViewProjection projection, double x, double y, double limit)
{
    TSilentCanvas canvas(width, height);
    TNearestSegment nearest(x, y, limit);
    try {
        RenderScene(canvas, width, height, figure, values, projection, &nearest);
    } catch (const std::exception&) { // the picture holds what was drawn before the error
    }
    return nearest.Nearest;
}

} // namespace vexilo
