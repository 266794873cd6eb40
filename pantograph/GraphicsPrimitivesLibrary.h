#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "Exceptions.h"
#include "GraphicsMathLibrary.h"
#include "SegmentTracer.h"

#include <cstdint>
#include <string>

namespace vexilo {

enum TProjectionKind : std::uint8_t {
    projOrthoXY = 0,
    projOrthoXZ = 1,
    projOrthoYZ = 2,
    projPerspective = 3,
};

class EGraphicsError : public Exception {
    using Exception::Exception;
};

// Shows the three-line window/viewport report in the error dialog, then raises
// EGraphicsError "Window/Viewport Error".
[[noreturn]] void ReportWindowError(const std::string& heading, double xMin, double xMax,
                                    double yMin, double yMax);

// A pixel of the pantograph's own space, rows upward.
struct TPixelPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// A pixel worked out once and kept: the same point under the same set-up always gives it.
struct TPixelMemo {
    bool Known = false;
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// What the engine worked out of a point, for a figure that comes back to it: drawing to it again
// costs neither conversion nor transform, and its pixel is kept once a jump or a line has worked
// it out. It stays good while the pantograph's set-up stays as it was. Relative mode does not
// apply to it: it is drawn to as the absolute point it became.
struct TKeptPoint {
    THVector Point{};    // after the transform
    bool Inside = false; // within the view pyramid or the window, boundary included
    TPixelMemo Pixel;

    // A record made as {} holds nothing until a jump or a line to a given point fills it.
    bool Holds() const { return Point.Size != 0; }
};

// The drawing engine: carries world points through relative offset, coordinate conversion,
// the stored transform, clipping, projection and the window-to-viewport mapping onto a canvas
// it does not own. Pixel space counts rows upward from the canvas's bottom row; rows are flipped
// only where a line is handed to the canvas.
class TPantoGraph {
public:
    explicit TPantoGraph(TCanvas& canvas);
    TPantoGraph(const TPantoGraph&) = delete;
    TPantoGraph& operator=(const TPantoGraph&) = delete;

    void SetWorldWindow(double xMin, double xMax, double yMin, double yMax);
    void SetViewport(double xMin, double xMax, double yMin, double yMax);
    void LoadTransform(const THMatrix& M);
    void ClearTransform(TSpace space);
    void EnableClipping(bool value) { Clipping = value; }
    void SetRelativeMode(bool value) { RelativeMode = value; }
    void SelectProjection(TProjectionKind kind) { Projection = kind; }
    void SelectCoordKind(TCoordKind kind) { CoordKind = kind; }
    void SetPenColor(TColor color) { Canvas.SetPenColor(color); }
    // Tells tracer of every segment from now on; null for none. Without alsoDraw a segment goes
    // no further than the tracer: nothing is clipped, projected or drawn, while relative offsets
    // still add up and a jump still moves the pen.
    void TraceSegments(TSegmentTracer* tracer, bool alsoDraw)
    {
        Tracer = tracer;
        DrawsTraced = alsoDraw;
    }

    void JumpTo(const THVector& P) { Given(&P, false, nullptr); }
    void DrawTo(const THVector& P) { Given(&P, true, nullptr); }
    // The same as JumpTo(P) and DrawTo(P), keeping what was worked out of P in kept.
    void JumpTo(const THVector& P, TKeptPoint& kept) { Given(&P, false, &kept); }
    void DrawTo(const THVector& P, TKeptPoint& kept) { Given(&P, true, &kept); }
    void JumpTo(TKeptPoint& P) { Given(nullptr, false, &P); }
    void DrawTo(TKeptPoint& P) { Given(nullptr, true, &P); }

    // The engine's own steps, public so that tests and tools can drive them one at a time.
    void TransformPoint(const THVector& P, THVector& Q) const;
    void ProjectPoint(const THVector& P, THVector& Q) const;
    void WorldToPixel(const THVector& P, std::int32_t& X, std::int32_t& Y) const;
    // Four bits, 8 left, 4 right, 2 below, 1 above: against the world window for a 2D point and
    // the pyramid |x| <= z, |y| <= z for a 3D one; 0 for any other size.
    std::uint8_t RegionCode(const THVector& P) const;
    // Reports, when not null, is told the codes, each round and the outcome.
    void ClipSegment(THVector& A, THVector& B, bool& Visible,
                     TSegmentTracer* Reports = nullptr) const;
    void PixelMoveTo(std::int32_t X, std::int32_t Y);
    // Draws from the pen to (X, Y) on the canvas, its rows flipped, and moves the pen there.
    void PixelLineTo(std::int32_t X, std::int32_t Y);

    std::int32_t PenX = 0;
    std::int32_t PenY = 0; // both set by the engine only
    double CentreX = 0;
    double CentreY = 0;
    double HalfWidth = 0;
    double HalfHeight = 0;
    THMatrix Transform2D{};
    THMatrix Transform3D{};
    THVector AccumulatedPoint{};
    THVector LastPoint{}; // set by the engine only
    TProjectionKind Projection = projPerspective;
    bool Clipping = false;
    bool RelativeMode = false;
    TCoordKind CoordKind = coordCartesian;
    std::int32_t RightLimit = 0;
    std::int32_t BottomLimit = 0;
    std::int32_t ViewportRight = 0;
    std::int32_t ViewportLeft = 0;
    std::int32_t ViewportBottom = 0;
    std::int32_t ViewportTop = 0;
    double WindowXMax = 0;
    double WindowXMin = 0;
    double WindowYMax = 0;
    double WindowYMin = 0;
    double ScaleX = 0;
    double ScaleY = 0;
    TCanvas& Canvas;

private:
    // What a step does with the pen, worked out before anything is stored.
    struct TPenMoves {
        bool Moves = false;
        bool Draws = false;
        TPixelPoint Move, Line;
    };

    // A point's stages, in the order it passes them.
    // P null: the point is the one kept, already prepared, transformed and coded.
    void Given(const THVector* P, bool draws, TKeptPoint* kept);
    THVector Transformed(const THVector& P) const;
    void Jump(TKeptPoint& W);
    void Line(TKeptPoint& W);
    void ClippedLine(const THVector& end, bool inside);
    THVector OnScreen(const THVector& P) const;
    TPixelPoint PixelOf(const THVector& P) const;
    TPixelPoint PixelOf(TKeptPoint& W) const;
    void Arrive(const TKeptPoint& W, const TPenMoves& moves);
    TDrawnLine Drawn(const THVector& A, const THVector& B, const TPenMoves& moves) const;

    TSegmentTracer* Tracer = nullptr; // not owned
    bool DrawsTraced = true;

    // Whether LastPoint lies inside the view pyramid or the window, as RegionCode says: set
    // wherever the engine sets LastPoint, so that a segment's start is not coded again.
    bool LastInside = true;
};

// Inline, for every point is coded. Strict comparisons put a point on a boundary inside. Bit 4 is
// not tested once bit 8 is set, nor bit 1 once bit 2 is.
inline std::uint8_t TPantoGraph::RegionCode(const THVector& P) const
{
    const double x = P.Elements[0], y = P.Elements[1];
    double left, right, bottom, top;
    if (P.Size == 3) {
        left = WindowXMin;
        right = WindowXMax;
        bottom = WindowYMin;
        top = WindowYMax;
    } else if (P.Size == 4) {
        const double z = P.Elements[2];
        left = -z;
        right = z;
        bottom = -z;
        top = z;
    } else {
        return 0;
    }
    std::uint8_t code = 0;
    if (x < left)
        code |= 8;
    else if (x > right)
        code |= 4;
    if (y < bottom)
        code |= 2;
    else if (y > top)
        code |= 1;
    return code;
}

} // namespace vexilo
