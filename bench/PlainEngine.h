#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexilo::bench {

// A figure as the engine is asked to draw it: its world points (each after the coordinate
// conversion, so a sphere's angles are worked out once, here) and its steps in order. A step to a
// point that the figure kept is drawn from what the first step worked out, as the engine does.
struct PlainStep {
    bool Draws;
    bool Fresh; // the point is carried afresh; else its first step's numbers are used again
    int Point;
    QRgb Pixel;
};

struct PlainFigure {
    std::vector<double> World; // x, y, z of each point, one after the other
    std::vector<PlainStep> Steps;
};

// The scene's row-vector matrix, world window and a square picture of Size pixels.
struct PlainView {
    double M[4][4];
    double XMin, XMax, YMin, YMax;
    int Size;
};

// The textbook pipeline, written apart from the program's engine to time it against: carry each
// point by the matrix, code it against the pyramid |x| <= z, |y| <= z, clip the segments that
// need it by Cohen-Sutherland, divide by depth onto the window, round to the pixel and hand the
// line to a plain Bresenham.
class PlainEngine {
public:
    PlainEngine(const PlainFigure& figure, const PlainView& view)
        : Figure(figure), View(view), Eyes(figure.World.size() / 3),
          Limit(view.Size - 1), ScaleX(Limit / (view.XMax - view.XMin)),
          ScaleY(Limit / (view.YMax - view.YMin)), HalfWidth((view.XMax - view.XMin) * 0.5),
          HalfHeight((view.YMax - view.YMin) * 0.5), CentreX((view.XMax + view.XMin) * 0.5),
          CentreY((view.YMax + view.YMin) * 0.5)
    {
    }

    // line(pixel, x0, y0, x1, y1) is handed canvas pixels, rows downward.
    template <typename Line>
    void Draw(Line line)
    {
        const Eye* last = nullptr;
        int penX = 0, penY = 0;
        for (const PlainStep& step : Figure.Steps) {
            Eye& eye = Eyes[static_cast<std::size_t>(step.Point)];
            if (step.Fresh)
                eye = Carried(&Figure.World[3 * static_cast<std::size_t>(step.Point)]);
            if (!step.Draws) {
                const Pixel p = PixelOf(eye);
                if (p.X >= 0 && p.X <= Limit && p.Y >= 0 && p.Y <= Limit) {
                    penX = p.X;
                    penY = p.Y;
                }
                last = &eye;
                continue;
            }
            Eye a = *last, b = eye;
            const bool startMoves = a.Code != 0;
            if (Clipped(a, b)) {
                if (startMoves) {
                    const Pixel p = PixelOf(a);
                    penX = p.X;
                    penY = p.Y;
                }
                const Pixel p = PixelOf(b);
                line(step.Pixel, penX, Limit - penY, p.X, Limit - p.Y);
                penX = p.X;
                penY = p.Y;
            }
            last = &eye;
        }
    }

private:
    struct Eye {
        double X, Y, Z;
        int Code;
    };
    struct Pixel {
        int X, Y;
    };

    static constexpr int Left = 8, Right = 4, Below = 2, Above = 1;

    static int Code(double x, double y, double z)
    {
        return (x < -z ? Left : x > z ? Right : 0) | (y < -z ? Below : y > z ? Above : 0);
    }

    Eye Carried(const double* p) const
    {
        const auto& m = View.M;
        const double x = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0];
        const double y = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1];
        const double z = p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2];
        return {x, y, z, Code(x, y, z)};
    }

    // Moves the ends that lie outside onto the pyramid's faces; false when nothing is left.
    static bool Clipped(Eye& a, Eye& b)
    {
        // A segment behind the eye can swap sides for ever; the textbook loop needs a bound here.
        for (int round = 0; round < 16; ++round) {
            if ((a.Code | b.Code) == 0)
                return true;
            if ((a.Code & b.Code) != 0)
                return false;
            Eye& out = a.Code != 0 ? a : b;
            const int side = out.Code & Left    ? Left
                             : out.Code & Right ? Right
                             : out.Code & Below ? Below
                                                : Above;
            // The crossing A + t (B - A) with the side's plane, x = -z, x = z, y = -z or y = z.
            const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
            double t = 0;
            switch (side) {
            case Left: t = (a.Z + a.X) / (-dx - dz); break;
            case Right: t = (a.Z - a.X) / (dx - dz); break;
            case Below: t = (a.Z + a.Y) / (-dy - dz); break;
            default: t = (a.Z - a.Y) / (dy - dz); break;
            }
            const double z = a.Z + t * dz;
            const double x = side == Left ? -z : side == Right ? z : a.X + t * dx;
            const double y = side == Below ? -z : side == Above ? z : a.Y + t * dy;
            out = {x, y, z, Code(x, y, z)};
        }
        return false;
    }

    Pixel PixelOf(const Eye& e) const
    {
        const double u = HalfWidth * e.X / e.Z + CentreX;
        const double v = HalfHeight * e.Y / e.Z + CentreY;
        return {static_cast<int>(std::lrint((u - View.XMin) * ScaleX)),
                static_cast<int>(std::lrint((v - View.YMin) * ScaleY))};
    }

    const PlainFigure& Figure;
    PlainView View;
    std::vector<Eye> Eyes;
    int Limit;
    double ScaleX, ScaleY, HalfWidth, HalfHeight, CentreX, CentreY;
};

} // namespace vexilo::bench
