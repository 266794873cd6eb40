// Drives a pantograph with operations and finite values taken from the fuzzer's input, through
// every way into its step: plain and kept points, the single steps, the tracer. Every call must
// return, raise nothing but the system's own exceptions, and, while clipping holds the lines to
// the view, never hand the canvas a line that ends more than a pixel outside the viewport. A call
// that raises changes nothing.
// A twin pantograph is given the same calls, but plain points wherever the first one is given a
// kept point: both must draw, trace, raise and end up alike. And the single steps must agree with
// what the step worked out: the transform with the kept point, the region code with its inside
// flag, the projection with its pixel.

#include "ErrorDialog.h"
#include "GraphicsPrimitivesLibrary.h"
#include "PantographFuzzing.h"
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

namespace {

using namespace vexilo;
using namespace vexilo::fuzzing;

// A point kept by the first pantograph, with the point it was given. The record is compared
// with that point drawn afresh only while the set-up it was worked out under lasts, and only if
// it was kept outside relative mode, whose offsets a kept point does not take.
struct KeptSlot {
    THVector Given{};
    TKeptPoint Kept{};
    bool Comparable = false;
};

struct Session {
    RecordingCanvas Canvas;
    TPantoGraph P;
    RecordingCanvas TwinCanvas;
    TPantoGraph Twin;
    SegmentLog Traced, TwinTraced;
    KeptSlot Slots[4];
    // The pen is known to lie in the viewport: it was put there by a reset or by a checked line,
    // and since then only clipped jumps and checked draws have moved it.
    bool PenInViewport = true;

    Session(int width, int height)
        : Canvas(width, height), P(Canvas), TwinCanvas(width, height), Twin(TwinCanvas)
    {
        Traced.Canvas = &Canvas;
        TwinTraced.Canvas = &TwinCanvas;
    }

    // How a call to the first pantograph ended. One that raised must leave it as it was: no line
    // drawn, the pen, the last point and the accumulated point where they stood.
    template <typename Call>
    std::string OutcomeOfFirst(Call call)
    {
        const std::size_t lines = Canvas.Lines.size();
        const std::int32_t penX = P.PenX, penY = P.PenY;
        const THVector last = P.LastPoint, accumulated = P.AccumulatedPoint;
        const std::string outcome = Outcome(call);
        if (!outcome.empty() &&
            (Canvas.Lines.size() != lines || P.PenX != penX || P.PenY != penY ||
             !SameVector(P.LastPoint, last) || !SameVector(P.AccumulatedPoint, accumulated)))
            Mismatch("a call that raised changed the pantograph");
        return outcome;
    }

    // Calls both pantographs alike; each must end as the other did. True if both returned.
    template <typename Call>
    bool Both(Call call)
    {
        const std::string first = OutcomeOfFirst([&] { call(P); });
        if (Outcome([&] { call(Twin); }) != first)
            Mismatch("the twin's call ended otherwise");
        return first.empty();
    }

    void ExpectTwinsAlike() const
    {
        if (P.PenX != Twin.PenX || P.PenY != Twin.PenY)
            Mismatch("the twins' pens differ");
        if (!SameVector(P.LastPoint, Twin.LastPoint))
            Mismatch("the twins' last points differ");
        if (!SameVector(P.AccumulatedPoint, Twin.AccumulatedPoint))
            Mismatch("the twins' accumulated points differ");
        if (Canvas.Lines.size() != TwinCanvas.Lines.size() ||
            (!Canvas.Lines.empty() && !(Canvas.Lines.back() == TwinCanvas.Lines.back())))
            Mismatch("the twins drew different lines");
        if (Traced.Ends.size() != TwinTraced.Ends.size() ||
            (!Traced.Ends.empty() &&
             !(SameVector(Traced.Ends.back().first, TwinTraced.Ends.back().first) &&
               SameVector(Traced.Ends.back().second, TwinTraced.Ends.back().second))))
            Mismatch("the twins traced different segments");
    }

    void ExpectAllLinesAlike() const
    {
        if (!(Canvas.Lines == TwinCanvas.Lines))
            Mismatch("the twins drew different lines");
    }

    // A change of set-up leaves every kept point stale.
    void Forget()
    {
        for (KeptSlot& slot : Slots)
            slot.Comparable = false;
    }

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

    // Draws to a point by the given call, which may raise; point is where the line goes, after
    // the transform for a kept one. The lines drawn are checked once the call has returned.
    template <typename Call>
    void Draw(const THVector& point, Call drawTo)
    {
        const bool checked = P.Clipping && (point.Size == 3 || point.Size == 4) &&
                             (P.Projection == projPerspective || (point.Size == 3 && P.LastPoint.Size == 3));
        const std::size_t lines = Canvas.Lines.size();
        const std::int32_t penX = P.PenX, penY = P.PenY;
        const ViewportBounds bounds(P);
        TracePoint("DrawTo", point);
        drawTo();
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

    void Draw(const THVector& point)
    {
        Both([&](TPantoGraph& p) {
            if (&p == &P)
                Draw(point, [&] { P.DrawTo(point); });
            else
                p.DrawTo(point);
        });
    }

    void Jump(const THVector& point)
    {
        TracePoint("JumpTo", point);
        Both([&](TPantoGraph& p) { p.JumpTo(point); });
        TraceState();
        if (!P.Clipping && (point.Size == 3 || point.Size == 4))
            PenInViewport = false;
    }

    // What the step kept of a point must be what the single steps give for it.
    void CheckKept(const THVector& given, const TKeptPoint& kept) const
    {
        if (!kept.Holds())
            return;
        if (kept.Inside != (P.RegionCode(kept.Point) == 0))
            Mismatch("the kept inside flag disagrees with the region code");
        if (P.CoordKind == coordCartesian && !P.RelativeMode) {
            THVector transformed{};
            P.TransformPoint(given, transformed);
            if (!SameVector(transformed, kept.Point))
                Mismatch("the kept point is not the transformed point");
        }
        if (kept.Pixel.Known) {
            std::int32_t x = 0, y = 0;
            P.WorldToPixel(kept.Point, x, y);
            if (x != kept.Pixel.X || y != kept.Pixel.Y)
                Mismatch("the kept pixel is not the point's pixel");
        }
    }

    // Keeps a given point in a slot, with a jump or a line; the twin is given the point alone.
    void Keep(KeptSlot& slot, const THVector& point, bool draws)
    {
        TKeptPoint kept = slot.Kept;
        TracePoint(draws ? "DrawTo (keeping)" : "JumpTo (keeping)", point);
        const std::string first = OutcomeOfFirst([&] {
            if (draws)
                Draw(point, [&] { P.DrawTo(point, kept); });
            else
                P.JumpTo(point, kept);
        });
        const std::string second = Outcome([&] { draws ? Twin.DrawTo(point) : Twin.JumpTo(point); });
        if (first != second)
            Mismatch("the twin's call ended otherwise than the keeping one");
        TraceState();
        if (!first.empty() || (point.Size != 3 && point.Size != 4)) {
            if (!SameKept(kept, slot.Kept))
                Mismatch("a failed or empty step changed the kept point");
            return;
        }
        if (!draws && !P.Clipping)
            PenInViewport = false;
        slot.Kept = kept;
        slot.Given = point;
        slot.Comparable = !P.RelativeMode;
        // A failure here would be one the step itself did not meet.
        if (!Outcome([&] { CheckKept(point, kept); }).empty())
            Mismatch("a single step raised what the step did not");
    }

    // Jumps or draws to a kept point; the twin is given the point it was kept from.
    void Reuse(KeptSlot& slot, bool draws)
    {
        if (!slot.Comparable && slot.Kept.Holds())
            return; // stale: nothing to compare it with
        TracePoint(draws ? "DrawTo (kept)" : "JumpTo (kept)", slot.Kept.Point);
        const std::string first = OutcomeOfFirst([&] {
            if (draws)
                Draw(slot.Kept.Point, [&] { P.DrawTo(slot.Kept); });
            else
                P.JumpTo(slot.Kept);
        });
        const std::string second = Outcome([&] {
            if (slot.Comparable)
                draws ? Twin.DrawTo(slot.Given) : Twin.JumpTo(slot.Given);
        });
        if (first != second)
            Mismatch("the twin's call ended otherwise than the kept one");
        TraceState();
        if (!draws && !P.Clipping && slot.Kept.Holds())
            PenInViewport = false;
        if (first.empty() && !Outcome([&] { CheckKept(slot.Given, slot.Kept); }).empty())
            Mismatch("a single step raised what the step did not");
    }

    // The projection and the pixel mapping, one at a time, must give the pixel that the whole
    // mapping gives, and fail where it fails.
    void SingleSteps(const THVector& point)
    {
        TracePoint("single steps", point);
        THVector transformed{};
        P.TransformPoint(point, transformed);
        (void)P.RegionCode(transformed);
        std::int32_t x = 0, y = 0, u = 0, v = 0;
        const std::string whole = Outcome([&] { P.WorldToPixel(transformed, x, y); });
        if (transformed.Size != 4)
            return;
        THVector projected{};
        const std::string parts = Outcome([&] {
            P.ProjectPoint(transformed, projected);
            P.WorldToPixel(projected, u, v);
        });
        if (whole != parts || (whole.empty() && (x != u || y != v)))
            Mismatch("the projection and the pixel mapping disagree with the whole mapping");
    }

    void Trace(int mode)
    {
        if (Tracing)
            std::fprintf(stderr, "TraceSegments(%d)\n", mode);
        P.TraceSegments(mode == 0 ? nullptr : &Traced, mode == 1);
        Twin.TraceSegments(mode == 0 ? nullptr : &TwinTraced, mode == 1);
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
        switch (in.ConsumeIntegralInRange<int>(0, 18)) {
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
            Forget();
            if (Both([&](TPantoGraph& p) { p.SetWorldWindow(a, b, c, d); }))
                PenInViewport = true; // a rejected window leaves the pen where it was
            break;
        }
        case 7: {
            double f[4];
            for (double& v : f)
                v = in.ConsumeBool() ? in.ConsumeProbability<double>() : Value(in);
            if (Tracing)
                std::fprintf(stderr, "SetViewport(%.17g, %.17g, %.17g, %.17g)\n", f[0], f[1], f[2], f[3]);
            Forget();
            if (Both([&](TPantoGraph& p) { p.SetViewport(f[0], f[1], f[2], f[3]); }))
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
            Forget();
            Both([&](TPantoGraph& p) { p.LoadTransform(m); });
            break;
        }
        case 9:
            Mode("ClearTransform", in.ConsumeIntegralInRange<int>(0, 2));
            Forget();
            Both([&](TPantoGraph& p) { p.ClearTransform(static_cast<TSpace>(LastMode)); });
            break;
        case 10:
            Mode("EnableClipping", in.ConsumeIntegralInRange<int>(0, 3) != 0);
            Both([&](TPantoGraph& p) { p.EnableClipping(LastMode != 0); });
            break;
        case 11:
            Mode("SetRelativeMode", in.ConsumeBool());
            Forget();
            Both([&](TPantoGraph& p) { p.SetRelativeMode(LastMode != 0); });
            break;
        case 12:
            Mode("SelectProjection", in.ConsumeIntegralInRange<int>(0, 4));
            Forget();
            Both([&](TPantoGraph& p) { p.SelectProjection(static_cast<TProjectionKind>(LastMode)); });
            break;
        case 13:
            Mode("SelectCoordKind", in.ConsumeIntegralInRange<int>(0, 3));
            Forget();
            Both([&](TPantoGraph& p) { p.SelectCoordKind(static_cast<TCoordKind>(LastMode)); });
            break;
        case 14:
        case 15: {
            KeptSlot& slot = Slots[in.ConsumeIntegralInRange<int>(0, 3)];
            const bool draws = in.ConsumeBool();
            Keep(slot, Point(in), draws);
            break;
        }
        case 16:
            Reuse(Slots[in.ConsumeIntegralInRange<int>(0, 3)], in.ConsumeBool());
            break;
        case 17:
            SingleSteps(Point(in));
            break;
        default:
            Trace(in.ConsumeIntegralInRange<int>(0, 2));
            break;
        }
        ExpectTwinsAlike();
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
    session.ExpectAllLinesAlike();
    return 0;
}
