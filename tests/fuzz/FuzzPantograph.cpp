// Drives a pantograph with operations and finite values taken from the fuzzer's input. Every
// call must return, raise nothing but the system's own exceptions, and, while clipping holds the
// lines to the view, never hand the canvas a line that ends more than a pixel outside the
// viewport.

#include "ErrorDialog.h"
#include "GraphicsPrimitivesLibrary.h"
#include "RecordingCanvas.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using namespace vexilo;
using testing_support::RecordingCanvas;

// VEXILO_FUZZ_TRACE=1 prints every call, to turn a crashing input into a regression test.
const bool Tracing = std::getenv("VEXILO_FUZZ_TRACE") != nullptr;

void TracePoint(const char* call, const THVector& p)
{
    if (Tracing)
        std::fprintf(stderr, "%s({%d, {%.17g, %.17g, %.17g, %.17g}})\n", call, p.Size, p.Elements[0],
                     p.Elements[1], p.Elements[2], p.Elements[3]);
}

void Fail(const char* what, long long value, double low, double high)
{
    std::fprintf(stderr, "%s: %lld outside [%g, %g]\n", what, value, low, high);
    std::abort();
}

double Value(FuzzedDataProvider& in)
{
    static constexpr double Special[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e-6, -1e-6, 1e-7,
                                         2147483647.5, 1e154, -1e154, 1e308, -1e308,
                                         std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::lowest()};
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        return in.ConsumeFloatingPointInRange<double>(-3, 3);
    case 1:
        return in.ConsumeFloatingPointInRange<double>(-1e3, 1e3);
    case 2:
        return in.PickValueInArray(Special);
    case 3: {
        const auto bits = in.ConsumeIntegral<std::uint64_t>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return std::isfinite(d) ? d : 0.0;
    }
    default:
        return in.ConsumeFloatingPoint<double>();
    }
}

THVector Point(FuzzedDataProvider& in)
{
    static constexpr std::uint8_t Sizes[] = {3, 4, 4, 4, 0, 1, 2, 5};
    THVector p{in.PickValueInArray(Sizes), {}};
    for (double& e : p.Elements)
        e = Value(in);
    p.Elements[p.Size == 3 ? 2 : 3] = 1.0;
    return p;
}

THMatrix Matrix(FuzzedDataProvider& in)
{
    if (in.ConsumeBool()) {
        const auto kind = in.ConsumeBool() ? coordSpherical : coordCartesian;
        const double e1 = Value(in), e2 = Value(in), e3 = Value(in);
        const double w = Value(in), h = Value(in), d = Value(in);
        return ViewingMatrix(kind, e1, e2, e3, w, h, d);
    }
    static constexpr std::uint8_t Sizes[] = {3, 4, 4, 1, 7};
    THMatrix m{in.PickValueInArray(Sizes), {}};
    for (auto& row : m.Elements)
        for (double& e : row)
            e = Value(in);
    return m;
}

// The viewport in pixel space, widened by one pixel and by what rounding of the projection can
// add on a window far from the origin compared with its size.
struct ViewportBounds {
    double Left, Right, Bottom, Top;

    explicit ViewportBounds(const TPantoGraph& p)
    {
        constexpr double Eps = std::numeric_limits<double>::epsilon();
        const double slackX = 1 + 16 * Eps * std::fabs(p.ScaleX) *
                                      (std::max(std::fabs(p.WindowXMin), std::fabs(p.WindowXMax)) + p.HalfWidth);
        const double slackY = 1 + 16 * Eps * std::fabs(p.ScaleY) *
                                      (std::max(std::fabs(p.WindowYMin), std::fabs(p.WindowYMax)) + p.HalfHeight);
        Left = std::min(p.ViewportLeft, p.ViewportRight) - slackX;
        Right = std::max(p.ViewportLeft, p.ViewportRight) + slackX;
        Bottom = std::min(p.ViewportBottom, p.ViewportTop) - slackY;
        Top = std::max(p.ViewportBottom, p.ViewportTop) + slackY;
    }

    // A canvas pixel: rows count downward from BottomLimit.
    void Check(const char* end, const TPantoGraph& p, long long x, long long canvasY) const
    {
        const long long y = static_cast<long long>(p.BottomLimit) - canvasY;
        // Canvas pixels and rows are ints, so they convert to doubles exactly.
        if (static_cast<double>(x) < Left || static_cast<double>(x) > Right)
            Fail(end, x, Left, Right);
        if (static_cast<double>(y) < Bottom || static_cast<double>(y) > Top)
            Fail(end, y, Bottom, Top);
    }
};

struct Session {
    RecordingCanvas Canvas;
    TPantoGraph P;
    // The pen is known to lie in the viewport: it was put there by a reset or by a checked line,
    // and since then only clipped jumps and checked draws have moved it.
    bool PenInViewport = true;

    Session(int width, int height) : Canvas(width, height), P(Canvas) {}

    void TraceState() const
    {
        if (!Tracing)
            return;
        TracePoint("  last point", P.LastPoint);
        std::fprintf(stderr, "  pen (%d, %d), %zu lines", P.PenX, P.PenY, Canvas.Lines.size());
        if (!Canvas.Lines.empty()) {
            const auto& l = Canvas.Lines.back();
            std::fprintf(stderr, ", last (%d, %d) - (%d, %d)", l.X0, l.Y0, l.X1, l.Y1);
        }
        std::fprintf(stderr, "\n");
    }

    void Draw(const THVector& point)
    {
        const bool checked = P.Clipping && (point.Size == 3 || point.Size == 4) &&
                             (P.Projection == projPerspective || (point.Size == 3 && P.LastPoint.Size == 3));
        const std::size_t lines = Canvas.Lines.size();
        const std::int32_t penX = P.PenX, penY = P.PenY;
        const ViewportBounds bounds(P);
        TracePoint("DrawTo", point);
        P.DrawTo(point);
        TraceState();
        if (Canvas.Lines.size() > lines + 1)
            Fail("lines drawn by one DrawTo", static_cast<long long>(Canvas.Lines.size() - lines), 0, 1);
        if (!checked) {
            if (Canvas.Lines.size() > lines && (point.Size == 3 || point.Size == 4))
                PenInViewport = false;
            return;
        }
        for (std::size_t i = lines; i < Canvas.Lines.size(); ++i) {
            const auto& line = Canvas.Lines[i];
            const long long oldPenRow = std::clamp<long long>(
                static_cast<long long>(P.BottomLimit) - penY, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()); // as the engine saturates the row flip
            const bool fromOldPen = line.X0 == penX && line.Y0 == oldPenRow;
            if (PenInViewport || !fromOldPen)
                bounds.Check("line start", P, line.X0, line.Y0);
            bounds.Check("line end", P, line.X1, line.Y1);
            PenInViewport = true;
        }
    }

    void Jump(const THVector& point)
    {
        TracePoint("JumpTo", point);
        P.JumpTo(point);
        TraceState();
        if (!P.Clipping && (point.Size == 3 || point.Size == 4))
            PenInViewport = false;
    }

    void Clip(THVector A, THVector B)
    {
        TracePoint("ClipSegment A", A);
        TracePoint("ClipSegment B", B);
        bool visible = false;
        P.ClipSegment(A, B, visible);
        if (visible && (P.RegionCode(A) != 0 || P.RegionCode(B) != 0))
            Fail("region code of an accepted end", P.RegionCode(A) * 16 + P.RegionCode(B), 0, 0);
    }

    int LastMode = 0;

    void Mode(const char* call, int value)
    {
        LastMode = value;
        if (Tracing)
            std::fprintf(stderr, "%s(%d)\n", call, value);
    }

    void Step(FuzzedDataProvider& in)
    {
        switch (in.ConsumeIntegralInRange<int>(0, 13)) {
        case 0:
        case 1:
            Jump(Point(in));
            break;
        case 2:
        case 3:
        case 4:
            Draw(Point(in));
            break;
        case 5: {
            const THVector A = Point(in);
            Clip(A, Point(in));
            break;
        }
        case 6: {
            const double a = Value(in), b = Value(in), c = Value(in), d = Value(in);
            if (Tracing)
                std::fprintf(stderr, "SetWorldWindow(%.17g, %.17g, %.17g, %.17g)\n", a, b, c, d);
            P.SetWorldWindow(a, b, c, d);
            PenInViewport = true;
            break;
        }
        case 7: {
            double f[4];
            for (double& v : f)
                v = in.ConsumeBool() ? in.ConsumeProbability<double>() : Value(in);
            if (Tracing)
                std::fprintf(stderr, "SetViewport(%.17g, %.17g, %.17g, %.17g)\n", f[0], f[1], f[2], f[3]);
            P.SetViewport(f[0], f[1], f[2], f[3]);
            PenInViewport = true;
            break;
        }
        case 8: {
            const THMatrix m = Matrix(in);
            if (Tracing) {
                std::fprintf(stderr, "LoadTransform(size %d:", m.Size);
                for (const auto& row : m.Elements)
                    for (double e : row)
                        std::fprintf(stderr, " %.17g", e);
                std::fprintf(stderr, ")\n");
            }
            P.LoadTransform(m);
            break;
        }
        case 9:
            Mode("ClearTransform", in.ConsumeIntegralInRange<int>(0, 2));
            P.ClearTransform(static_cast<TSpace>(LastMode));
            break;
        case 10:
            Mode("EnableClipping", in.ConsumeIntegralInRange<int>(0, 3) != 0);
            P.EnableClipping(LastMode != 0);
            break;
        case 11:
            Mode("SetRelativeMode", in.ConsumeBool());
            P.SetRelativeMode(LastMode != 0);
            break;
        case 12:
            Mode("SelectProjection", in.ConsumeIntegralInRange<int>(0, 4));
            P.SelectProjection(static_cast<TProjectionKind>(LastMode));
            break;
        default:
            Mode("SelectCoordKind", in.ConsumeIntegralInRange<int>(0, 3));
            P.SelectCoordKind(static_cast<TCoordKind>(LastMode));
            break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quietDialogs = [] {
        SetErrorDialogHook([](const std::string&) {});
        return true;
    }();
    (void)quietDialogs;

    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange<int>(0, 1200);
    const int height = in.ConsumeIntegralInRange<int>(0, 1200);
    if (Tracing)
        std::fprintf(stderr, "canvas %d x %d\n", width, height);
    Session session(width, height);
    for (int step = 0; step < 400 && in.remaining_bytes() > 0; ++step) {
        try {
            session.Step(in);
        } catch (const vexilo::Exception&) {
            // The system's own errors are expected; anything else escapes and crashes the run.
        }
    }
    return 0;
}
