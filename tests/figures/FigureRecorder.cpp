/*
 * Recovers the 3D strokes of a figure from two flat recordings of it. RecordFigure runs the figure
 * once projected on the xy plane and once on the xz plane, pairs the lines by index, and takes x
 * and y from the first run and z from the second. The column and colour that both runs share serve
 * as a check that the pairs belong together. The figure is called twice, each time on a new canvas
 * and pantograph, so it has to draw the same both times.
 */
#include "FigureRecorder.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace vexilo::testing_support {

namespace {

// The window is 1024 units wide, which at 2^20 pixels a unit makes 2^30 pixels. Doubling either
// factor would reach 2^31 and overflow a 32-bit int.
constexpr double WorldHalfExtent = 512;
constexpr double PixelsPerUnit = 1 << 20;
// Clip rectangle one past the last pixel: the limits become 2^30 and the scale exactly 2^20.
constexpr int CanvasSize = (1 << 30) + 1;
constexpr int LastRow = CanvasSize - 1;

// Column 2^29 is the middle and gives 0. The scale is a power of two, so the division adds no
// rounding.
double WorldOfColumn(int column)
{
    return column / PixelsPerUnit - WorldHalfExtent;
}

// Canvas rows count downwards and the world upwards: row 0 is +512 and LastRow is -512.
double WorldOfRow(int canvasRow)
{
    return (LastRow - canvasRow) / PixelsPerUnit - WorldHalfExtent;
}

class PenLogCanvas : public RecordingCanvas {
public:
    PenLogCanvas() : RecordingCanvas(CanvasSize, CanvasSize) {}
    void SetPenColor(TColor color) override
    {
        // The base class must still get the colour; this class only adds the log, repeated colours
        // included.
        RecordingCanvas::SetPenColor(color);
        PenColors.push_back(color);
    }
    std::vector<TColor> PenColors;
};

// Holds copies, because the canvas and the pantograph of a run are gone when RunFigure returns.
struct Run {
    std::vector<RecordedLine> Lines;
    std::vector<TColor> PenColors;
    THVector LastPoint;
    TCoordKind CoordKind;
    int PenColumn, PenRow;
};

Run RunFigure(TProjectionKind projection, const std::function<void(TPantoGraph&)>& figure)
{
    PenLogCanvas canvas;
    TPantoGraph pantograph(canvas);
    pantograph.EnableClipping(false);
    pantograph.SelectProjection(projection);
    pantograph.SetWorldWindow(-WorldHalfExtent, WorldHalfExtent, -WorldHalfExtent, WorldHalfExtent);
    figure(pantograph);
    // PenY counts upwards, so it is turned into a canvas row here and WorldOfRow can serve the pen
    // and the lines alike.
    return {canvas.Lines, canvas.PenColors, pantograph.LastPoint, pantograph.CoordKind,
            pantograph.PenX, LastRow - pantograph.PenY};
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Point3& p)
{
    return out << "(" << p.X << ", " << p.Y << ", " << p.Z << ")";
}

std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << s.A << "-" << s.B;
}

FigureRecording RecordFigure(const std::function<void(TPantoGraph&)>& figure)
{
    const Run alongZ = RunFigure(projOrthoXY, figure);
    const Run alongY = RunFigure(projOrthoXZ, figure);

    FigureRecording recording;
    // The colours, the last point and the coordinate kind are taken from the first run alone.
    recording.PenColors = alongZ.PenColors;
    recording.LastPoint = alongZ.LastPoint;
    recording.CoordKind = alongZ.CoordKind;
    recording.Pen = {WorldOfColumn(alongZ.PenColumn), WorldOfRow(alongZ.PenRow),
                     WorldOfRow(alongY.PenRow)};

    // Not fatal, since the function returns a value; the shorter count below keeps the pairing
    // within both lists.
    EXPECT_EQ(alongZ.Lines.size(), alongY.Lines.size()) << "the figure drew differently twice";
    const std::size_t count = std::min(alongZ.Lines.size(), alongY.Lines.size());
    for (std::size_t i = 0; i < count; ++i) {
        const RecordedLine& xy = alongZ.Lines[i];
        const RecordedLine& xz = alongY.Lines[i];
        EXPECT_TRUE(xy.X0 == xz.X0 && xy.X1 == xz.X1 && xy.Color == xz.Color)
            << "line " << i << " differs between the two runs";
        recording.Strokes.push_back({xy.Color,
                                     {WorldOfColumn(xy.X0), WorldOfRow(xy.Y0), WorldOfRow(xz.Y0)},
                                     {WorldOfColumn(xy.X1), WorldOfRow(xy.Y1), WorldOfRow(xz.Y1)}});
    }
    return recording;
}

std::vector<std::vector<Stroke>> FigureRecording::Polylines() const
{
    std::vector<std::vector<Stroke>> polylines;
    for (const Stroke& stroke : Strokes) {
        // Ends are compared exactly, which works because joined strokes share a pixel. A jump that
        // lands on the pixel where the last stroke ended starts no new run.
        if (polylines.empty() || !(polylines.back().back().To == stroke.From))
            polylines.emplace_back();
        polylines.back().push_back(stroke);
    }
    return polylines;
}

std::vector<Stroke> FigureRecording::StrokesIn(TColor color) const
{
    std::vector<Stroke> strokes;
    std::copy_if(Strokes.begin(), Strokes.end(), std::back_inserter(strokes),
                 [color](const Stroke& s) { return s.Color == color; });
    return strokes;
}

Point3 PointOf(const THVector& v)
{
    return {v.Elements[0], v.Elements[1], v.Elements[2]};
}

// The direction of a stroke is lost in its Segment, but duplicates stay in the list, so a line
// drawn twice still counts twice.
std::vector<Segment> SortedSegments(const std::vector<Stroke>& strokes)
{
    std::vector<Segment> segments;
    for (const Stroke& s : strokes)
        segments.emplace_back(s.From, s.To);
    return Sorted(std::move(segments));
}

std::vector<Segment> Sorted(std::vector<Segment> segments)
{
    std::sort(segments.begin(), segments.end());
    return segments;
}

} // namespace vexilo::testing_support
