#pragma once

#include "GraphicsPrimitivesLibrary.h"

#include <functional>
#include <ostream>
#include <vector>

namespace vexilo::testing_support {

struct Point3 {
    double X, Y, Z;
    bool operator==(const Point3&) const = default;
    auto operator<=>(const Point3&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point3& p);

// One line the figure drew: its pen colour and its ends in world coordinates.
struct Stroke {
    TColor Color;
    Point3 From, To;
};

// An undirected segment, its ends in ascending order, so that sets of strokes compare as sets.
struct Segment {
    Point3 A, B;
    Segment(Point3 p, Point3 q) : A(p < q ? p : q), B(p < q ? q : p) {}
    bool operator==(const Segment&) const = default;
    auto operator<=>(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& s);

// What a figure did on a real pantograph that neither clips nor transforms, so that world points
// reach the canvas as they are. Orthographic runs along z and along y, at 2^20 pixels per unit
// over [-512, 512], give every end in 3D to within 2^-21; points on a grid of binary fractions
// (halves, quarters) come back exactly.
struct FigureRecording {
    std::vector<Stroke> Strokes;
    // Every colour given to the canvas's pen, in order.
    std::vector<TColor> PenColors;
    // The pantograph's state after the figure: exact, as the pipeline left it.
    THVector LastPoint{};
    TCoordKind CoordKind = coordCartesian;
    // The pen's position, in world coordinates.
    Point3 Pen{};

    // Runs of strokes, each joined to the one before; a run starts wherever the pen moved without
    // drawing, so for the figures here each run is one JumpTo and its DrawTo calls.
    std::vector<std::vector<Stroke>> Polylines() const;
    std::vector<Stroke> StrokesIn(TColor color) const;
};

FigureRecording RecordFigure(const std::function<void(TPantoGraph&)>& figure);

Point3 PointOf(const THVector& v);

std::vector<Segment> SortedSegments(const std::vector<Stroke>& strokes);
std::vector<Segment> Sorted(std::vector<Segment> segments);

} // namespace vexilo::testing_support
