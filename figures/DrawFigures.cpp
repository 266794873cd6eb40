#include "DrawFigures.h"

#include "FieldDigit.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace vexilo {

void DrawCube(TPantoGraph& pantograph, TColor EdgeColor)
{
    pantograph.SetPenColor(EdgeColor);
    pantograph.SelectCoordKind(coordCartesian);

    // The face z = 1, the edge down at (1, 1), the face z = -1 in the same turning order.
    pantograph.JumpTo(MakeVector3D(1, 1, 1));
    pantograph.DrawTo(MakeVector3D(-1, 1, 1));
    pantograph.DrawTo(MakeVector3D(-1, -1, 1));
    pantograph.DrawTo(MakeVector3D(1, -1, 1));
    pantograph.DrawTo(MakeVector3D(1, 1, 1));
    pantograph.DrawTo(MakeVector3D(1, 1, -1));
    pantograph.DrawTo(MakeVector3D(-1, 1, -1));
    pantograph.DrawTo(MakeVector3D(-1, -1, -1));
    pantograph.DrawTo(MakeVector3D(1, -1, -1));
    pantograph.DrawTo(MakeVector3D(1, 1, -1));

    // The three vertical edges left over.
    pantograph.JumpTo(MakeVector3D(-1, 1, -1));
    pantograph.DrawTo(MakeVector3D(-1, 1, 1));
    pantograph.JumpTo(MakeVector3D(-1, -1, 1));
    pantograph.DrawTo(MakeVector3D(-1, -1, -1));
    pantograph.JumpTo(MakeVector3D(1, -1, -1));
    pantograph.DrawTo(MakeVector3D(1, -1, 1));
}

namespace {

// Points are (radius, azimuth from +x, polar angle from +z); the angles are worked out in degrees
// and converted only as they go into a vector.
THVector SpherePoint(double thetaDegrees, double phiDegrees)
{
    return CoordsToCartesian(coordSpherical,
                             MakeVector3D(1, DegToRad(thetaDegrees), DegToRad(phiDegrees)));
}

// A sphere's points in drawing order, each circle's jump and draws, then each meridian's.
struct TSpherePoints {
    std::uint16_t LatitudeCount = 0, MeridianCount = 0, SegmentCount = 0;
    std::vector<THVector> Points;
};

// The points depend on the counts alone and their sines and cosines would be most of a redraw,
// so they are converted once for the counts last drawn, on each thread that draws.
const std::vector<THVector>& SpherePoints(std::uint16_t LatitudeCount,
                                          std::uint16_t MeridianCount,
                                          std::uint16_t SegmentCount)
{
    thread_local TSpherePoints kept;
    if (kept.LatitudeCount == LatitudeCount && kept.MeridianCount == MeridianCount &&
        kept.SegmentCount == SegmentCount)
        return kept.Points;

    std::vector<THVector> points;
    // Without segments there is no angle step, and no circle or meridian to draw.
    if (SegmentCount > 0) {
        const double step = 360.0 / SegmentCount;
        for (int i = 1; i <= LatitudeCount; ++i) {
            const double phi = (180.0 / (LatitudeCount + 1)) * i;
            for (int f = 0; f <= SegmentCount; ++f)
                points.push_back(SpherePoint(f * step, phi));
        }
        // Half as many segments as a circle: pole to pole when SegmentCount is even.
        const int meridianSegments = SegmentCount / 2;
        for (int j = 1; j <= MeridianCount; ++j) {
            const double theta = (360.0 / MeridianCount) * j;
            for (int f = 0; f <= meridianSegments; ++f)
                points.push_back(SpherePoint(theta, f * step));
        }
    }
    kept = {LatitudeCount, MeridianCount, SegmentCount, std::move(points)};
    return kept.Points;
}

// A jump to the next point, then a line to each of the next count.
void DrawRun(TPantoGraph& pantograph, const THVector*& next, int count)
{
    pantograph.JumpTo(*next++);
    for (int f = 1; f <= count; ++f)
        pantograph.DrawTo(*next++);
}

} // namespace

void DrawSphere(TPantoGraph& pantograph, TColor LatitudeColor, TColor MeridianColor,
                std::uint16_t LatitudeCount, std::uint16_t MeridianCount,
                std::uint16_t SegmentCount)
{
    const std::vector<THVector>& points = SpherePoints(LatitudeCount, MeridianCount, SegmentCount);
    const THVector* next = points.data();
    // The colours are set even without segments, when the pen is not moved.
    const bool hasSegments = SegmentCount > 0;
    pantograph.SelectCoordKind(coordCartesian);

    pantograph.SetPenColor(LatitudeColor);
    for (int i = 1; hasSegments && i <= LatitudeCount; ++i)
        DrawRun(pantograph, next, SegmentCount);

    pantograph.SetPenColor(MeridianColor);
    for (int j = 1; hasSegments && j <= MeridianCount; ++j)
        DrawRun(pantograph, next, SegmentCount / 2);

    // The kind the sphere's points are defined in stays selected, as a figure drawn after the
    // sphere on the same pantograph has always found it.
    pantograph.SelectCoordKind(coordSpherical);
}

double SurfaceHeights[SurfaceGridSize][SurfaceGridSize];

namespace {

// Worked out afresh from the index, never by summing steps, so that the table and the mesh meet
// at the very same grid points.
double GridCoordinate(int index)
{
    return index * 0.1 - 2;
}

// Runs during static initialisation; ZeroTolerance is constant-initialised, so it is already set.
[[maybe_unused]] const bool SurfaceTableBuilt = (BuildSurfaceTable(), true);

} // namespace

void BuildSurfaceTable()
{
    for (int j = SurfaceGridSize - 1; j >= 0; --j) {
        const double y = GridCoordinate(j);
        const double y2 = y * y;
        for (int i = 0; i < SurfaceGridSize; ++i) {
            const double x = GridCoordinate(i);
            const double x2 = x * x;
            const double d = x2 + y2;
            if (SnapToZero(d) == 0)
                SurfaceHeights[i][j] = 0; // the origin, where the formula has no value
            else
                SurfaceHeights[i][j] = (x * y) * (x2 - y2) / d;
        }
    }
}

// Every grid point is met twice, along its row and then along its column: the first visit
// carries it through the pipeline and keeps it, the second draws to what was kept.
void DrawSurface(TPantoGraph& pantograph)
{
    // Points are cartesian, the kind a new pantograph starts with; none is selected here.
    pantograph.Canvas.SetPenColor(clBlue);

    std::vector<TKeptPoint> grid(SurfaceGridSize * SurfaceGridSize);
    for (int i = 0; i < SurfaceGridSize; ++i) {
        for (int j = 0; j < SurfaceGridSize; ++j) {
            const THVector P = MakeVector3D(GridCoordinate(i), GridCoordinate(j), SurfaceHeights[i][j]);
            TKeptPoint& kept = grid[static_cast<std::size_t>(i * SurfaceGridSize + j)];
            if (j == 0)
                pantograph.JumpTo(P, kept);
            else
                pantograph.DrawTo(P, kept);
        }
    }

    for (int j = 0; j < SurfaceGridSize; ++j) {
        for (int i = 0; i < SurfaceGridSize; ++i) {
            TKeptPoint& point = grid[static_cast<std::size_t>(i * SurfaceGridSize + j)];
            if (i == 0)
                pantograph.JumpTo(point);
            else
                pantograph.DrawTo(point);
        }
    }
}

// The football field: x across from sideline 0 to 160, y along from end line 0 to 360, 3 units to
// the yard, everything on the ground z = 0 but the goal posts.
namespace {

void FieldJumpTo(TPantoGraph& pantograph, double x, double y)
{
    pantograph.JumpTo(MakeVector3D(x, y, 0));
}

void FieldDrawTo(TPantoGraph& pantograph, double x, double y)
{
    pantograph.DrawTo(MakeVector3D(x, y, 0));
}

struct TFieldStep {
    bool Draws;
    double X;
    double Y;
};

constexpr TFieldStep Jump(double x, double y) { return {false, x, y}; }
constexpr TFieldStep Draw(double x, double y) { return {true, x, y}; }

// Block capitals 20 units tall, each word facing a viewer on the field who looks into its end
// zone. The near word is laid out from x = 0 in the reverse of its reading order.
constexpr TFieldStep EndZoneLetterSteps[] = {
    // near end zone, tops at y = 5
    Jump(5, 5), Draw(20, 5), Draw(20, 15), Draw(5, 15), Draw(5, 25), Draw(20, 25),
    Jump(25, 5), Draw(40, 5), Jump(32.5, 5), Draw(32.5, 25),
    Jump(45, 25), Draw(52.5, 5), Draw(60, 25), Jump(49, 15), Draw(56, 15),
    Jump(65, 5), Draw(80, 5), Draw(80, 25), Draw(65, 25),
    Jump(85, 10), Draw(90, 5), Draw(100, 5), Draw(100, 25), Draw(90, 25), Draw(85, 20), Draw(85, 10),
    Jump(105, 25), Draw(120, 25), Draw(120, 5),
    Jump(127.5, 5), Draw(127.5, 25),
    Jump(135, 5), Draw(140, 25), Draw(145, 15), Draw(150, 25), Draw(155, 5),
    // far end zone, tops at y = 355
    Jump(6, 335), Draw(6, 355), Jump(6, 343), Draw(25, 355), Jump(10, 345), Draw(25, 335),
    Jump(26, 345), Draw(32, 345),
    Jump(39, 335), Draw(58, 335), Draw(58, 345), Draw(39, 345), Draw(39, 355), Draw(58, 355),
    Jump(63, 355), Draw(82, 355), Jump(72.5, 335), Draw(72.5, 355),
    Jump(87, 335), Draw(96.5, 355), Draw(106, 335), Jump(92, 345), Draw(101, 345),
    Jump(111, 355), Draw(130, 355), Jump(120.5, 355), Draw(120.5, 335),
    Jump(154, 335), Draw(135, 335), Draw(135, 355), Draw(154, 355), Jump(135, 345), Draw(150, 345),
};

void DrawEndZoneLetters(TPantoGraph& pantograph, TColor MarkingColor)
{
    pantograph.Canvas.SetPenColor(MarkingColor);
    for (const TFieldStep& step : EndZoneLetterSteps) {
        if (step.Draws)
            FieldDrawTo(pantograph, step.X, step.Y);
        else
            FieldJumpTo(pantograph, step.X, step.Y);
    }
}

// No pen colour of their own: the digits come out in the letters' colour.
void DrawYardNumbers(TPantoGraph& pantograph)
{
    double y = 60;
    for (int n = 1; n <= 9; ++n) {
        const int tens = n <= 5 ? n : 10 - n;
        // Facing the sideline x = 0, then turned round to face the sideline x = 160; on both
        // sides the tens digit stands to the viewer's left of the line.
        football_field::DrawDigit(pantograph, tens, 10, y + 2, 3);
        football_field::DrawDigit(pantograph, 0, 10, y - 5, 3);
        football_field::DrawDigit(pantograph, tens, 150, y - 2, -3);
        football_field::DrawDigit(pantograph, 0, 150, y + 5, -3);
        y += 30;
    }
}

void DrawFieldMarkings(TPantoGraph& pantograph, TColor LineColor, TColor MarkingColor)
{
    pantograph.Canvas.SetPenColor(LineColor);

    FieldJumpTo(pantograph, 0, 0);
    FieldDrawTo(pantograph, 160, 0);

    // Lines every 5 yards from the near goal line, the cross marks at the hashes (none on the goal
    // line) and the one-yard marks pointing into the field from the hashes.
    double y = 30;
    for (int k = 0; k <= 19; ++k) {
        FieldJumpTo(pantograph, 0, y);
        FieldDrawTo(pantograph, 160, y);
        if (k >= 1) {
            FieldJumpTo(pantograph, 45, y - 1.5);
            FieldDrawTo(pantograph, 45, y + 1.5);
            FieldJumpTo(pantograph, 115, y - 1.5);
            FieldDrawTo(pantograph, 115, y + 1.5);
        }
        for (int mark = 0; mark < 4; ++mark) {
            y += 3;
            FieldJumpTo(pantograph, 45, y);
            FieldDrawTo(pantograph, 48, y);
            FieldJumpTo(pantograph, 115, y);
            FieldDrawTo(pantograph, 112, y);
        }
        y += 3;
    }

    FieldJumpTo(pantograph, 0, 330);
    FieldDrawTo(pantograph, 160, 330);
    FieldJumpTo(pantograph, 0, 360);
    FieldDrawTo(pantograph, 160, 360);

    FieldJumpTo(pantograph, 0, 0);
    FieldDrawTo(pantograph, 0, 360);
    FieldJumpTo(pantograph, 160, 0);
    FieldDrawTo(pantograph, 160, 360);

    // 3 yards inside each goal line.
    FieldJumpTo(pantograph, 77, 321);
    FieldDrawTo(pantograph, 83, 321);
    FieldJumpTo(pantograph, 77, 39);
    FieldDrawTo(pantograph, 83, 39);

    DrawEndZoneLetters(pantograph, MarkingColor);
    DrawYardNumbers(pantograph);
}

// Each post stands 5 units outside its end line; the arm reaches over the line to the crossbar.
void DrawGoalPosts(TPantoGraph& pantograph, TColor GoalPostColor)
{
    struct TPost {
        double EndLine;
        double Foot;
    };
    constexpr TPost Posts[] = {{0, -5}, {360, 365}};

    for (const TPost& post : Posts) {
        const double E = post.EndLine;
        const double F = post.Foot;
        pantograph.Canvas.SetPenColor(GoalPostColor);
        pantograph.JumpTo(MakeVector3D(80, F, 0));
        pantograph.DrawTo(MakeVector3D(80, F, 10));
        pantograph.DrawTo(MakeVector3D(80, E, 10));
        pantograph.JumpTo(MakeVector3D(70, E, 28));
        pantograph.DrawTo(MakeVector3D(70, E, 10));
        pantograph.DrawTo(MakeVector3D(90, E, 10));
        pantograph.DrawTo(MakeVector3D(90, E, 28));
    }
}

} // namespace

namespace football_field {

// The left side of a digit, as its viewer sees it, lies at y = Y + S and the right side at y = Y;
// the middle bar at x = X + H. Digit 5 is digit 2 with the two sides exchanged.
void DrawDigit(TPantoGraph& pantograph, int Digit, double CellX, double CellY, double CellSize)
{
    const double X = CellX;
    const double Y = CellY;
    const double S = CellSize;
    const double H = 0.5 * S;

    switch (Digit) {
    case 0:
        FieldJumpTo(pantograph, X, Y);
        FieldDrawTo(pantograph, X + S, Y);
        FieldDrawTo(pantograph, X + S, Y + S);
        FieldDrawTo(pantograph, X, Y + S);
        FieldDrawTo(pantograph, X, Y);
        break;
    case 1:
        FieldJumpTo(pantograph, X, Y);
        FieldDrawTo(pantograph, X + S, Y);
        break;
    case 2:
        FieldJumpTo(pantograph, X, Y);
        FieldDrawTo(pantograph, X, Y + S);
        FieldDrawTo(pantograph, X + H, Y + S);
        FieldDrawTo(pantograph, X + H, Y);
        FieldDrawTo(pantograph, X + S, Y);
        FieldDrawTo(pantograph, X + S, Y + S);
        break;
    case 3:
        FieldJumpTo(pantograph, X, Y + S);
        FieldDrawTo(pantograph, X, Y);
        FieldDrawTo(pantograph, X + S, Y);
        FieldDrawTo(pantograph, X + S, Y + S);
        FieldJumpTo(pantograph, X + H, Y);
        FieldDrawTo(pantograph, X + H, Y + S);
        break;
    case 4:
        FieldJumpTo(pantograph, X, Y);
        FieldDrawTo(pantograph, X + S, Y);
        FieldJumpTo(pantograph, X + H, Y);
        FieldDrawTo(pantograph, X + H, Y + S);
        FieldDrawTo(pantograph, X + S, Y + S);
        break;
    case 5:
        FieldJumpTo(pantograph, X, Y + S);
        FieldDrawTo(pantograph, X, Y);
        FieldDrawTo(pantograph, X + H, Y);
        FieldDrawTo(pantograph, X + H, Y + S);
        FieldDrawTo(pantograph, X + S, Y + S);
        FieldDrawTo(pantograph, X + S, Y);
        break;
    default:
        break;
    }
}

} // namespace football_field

void DrawFootballField(TPantoGraph& pantograph, TColor LineColor, TColor MarkingColor,
                       TColor GoalPostColor)
{
    // All points are cartesian, the kind a new pantograph starts with; none is selected here.
    DrawFieldMarkings(pantograph, LineColor, MarkingColor);
    DrawGoalPosts(pantograph, GoalPostColor);
}

} // namespace vexilo
