#pragma once

// What the pantograph's fuzzer draws from its input, and how it tells what it finds: values that
// reach every kind of double the engine must take, points and matrices of every size tag, the
// viewport a line must stay in, and the comparisons of its twin pantographs.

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
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vexilo::fuzzing {

using testing_support::RecordingCanvas;

// VEXILO_FUZZ_TRACE=1 prints every call, to turn a crashing input into a regression test.
inline const bool Tracing = std::getenv("VEXILO_FUZZ_TRACE") != nullptr;

inline void TracePoint(const char* call, const THVector& p)
{
    if (Tracing)
        std::fprintf(stderr, "%s({%d, {%.17g, %.17g, %.17g, %.17g}})\n", call, p.Size, p.Elements[0],
                     p.Elements[1], p.Elements[2], p.Elements[3]);
}

[[noreturn]] inline void Fail(const char* what, long long value, double low, double high)
{
    std::fprintf(stderr, "%s: %lld outside [%g, %g]\n", what, value, low, high);
    std::abort();
}

[[noreturn]] inline void Mismatch(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Bit for bit, so that -0.0 and +0.0 are told apart and a NaN equals itself.
inline bool SameVector(const THVector& a, const THVector& b)
{
    if (a.Size != b.Size)
        return false;
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(&a.Elements[i], &b.Elements[i], sizeof(double)) != 0)
            return false;
    return true;
}

inline bool SameKept(const TKeptPoint& a, const TKeptPoint& b)
{
    return SameVector(a.Point, b.Point) && a.Inside == b.Inside && a.Pixel.Known == b.Pixel.Known &&
           a.Pixel.X == b.Pixel.X && a.Pixel.Y == b.Pixel.Y;
}

// How a call ended: the error's type and message, or empty if it returned.
template <typename Call>
std::string Outcome(Call call)
{
    try {
        call();
        return {};
    } catch (const vexilo::Exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
}

// Keeps the ends of every segment it is told of; the line it is told was drawn must be the one
// the canvas received last, and a round of clipping must name one side.
struct SegmentLog : TSegmentTracer {
    void Segment(const THVector& From, const THVector& To) override { Ends.emplace_back(From, To); }
    void ClipRound(const TClipRound& Round) override
    {
        if (Round.Side != 8 && Round.Side != 4 && Round.Side != 2 && Round.Side != 1)
            Mismatch("a round of clipping names no one side");
    }
    void Drawn(const TDrawnLine& Line) override
    {
        if (Canvas == nullptr || Canvas->Lines.empty())
            Mismatch("a line told as drawn never reached the canvas");
        const auto& last = Canvas->Lines.back();
        if (last.X0 != Line.X0 || last.Y0 != Line.Y0 || last.X1 != Line.X1 || last.Y1 != Line.Y1)
            Mismatch("the line told as drawn is not the line the canvas received");
    }
    const RecordingCanvas* Canvas = nullptr;
    std::vector<std::pair<THVector, THVector>> Ends;
};

inline double Value(FuzzedDataProvider& in)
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

inline THVector Point(FuzzedDataProvider& in)
{
    static constexpr std::uint8_t Sizes[] = {3, 4, 4, 4, 0, 1, 2, 5};
    THVector p{in.PickValueInArray(Sizes), {}};
    for (double& e : p.Elements)
        e = Value(in);
    p.Elements[p.Size == 3 ? 2 : 3] = 1.0;
    return p;
}

inline THMatrix Matrix(FuzzedDataProvider& in)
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

} // namespace vexilo::fuzzing
