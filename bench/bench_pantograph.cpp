#include "GraphicsPrimitivesLibrary.h"
#include "SilentCanvas.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> Allocations{0};

} // namespace

// Every heap allocation of the program passes here, so the DrawTo loop can show it makes none.
// All kept out of line: inlined, GCC sees malloc() and free() meet operator new and delete and
// warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vexilo;

// The cube's view of the scene rendering: azimuth 35, elevation 45, distance 11, a screen 10
// wide at 30 from the eye, the window 0..1, clipping on, perspective.
constexpr double Azimuth = 35, Elevation = 45, Distance = 11;

THVector EyePosition(double scale)
{
    const double a = DegToRad(Azimuth) - DegToRad(90), e = DegToRad(Elevation);
    const double r = Distance * std::cos(e) * scale;
    return MakeVector3D(std::cos(a) * r, std::sin(a) * r, Distance * std::sin(e) * scale);
}

// Draws back and forth between two points, so that every DrawTo is the same kind of segment.
void DrawBetween(benchmark::State& state, const THVector& first, const THVector& second,
                 bool visible, int movedEnds)
{
    TSilentCanvas canvas(394, 394);
    TPantoGraph p(canvas);
    p.SetViewport(0, 1, 0, 1);
    p.SetWorldWindow(0, 1, 0, 1);
    p.LoadTransform(ViewingMatrix(coordSpherical, DegToRad(Azimuth), DegToRad(Elevation),
                                  Distance, 10, 10, 30));
    p.EnableClipping(true);

    THVector a{}, b{};
    p.TransformPoint(first, a);
    p.TransformPoint(second, b);
    const int moved = (p.RegionCode(a) != 0) + (p.RegionCode(b) != 0);
    THVector ca = a, cb = b;
    bool isVisible = false;
    p.ClipSegment(ca, cb, isVisible);
    if (isVisible != visible || (visible && moved != movedEnds)) {
        state.SkipWithError("the segment is not of the kind this benchmark is about");
        return;
    }

    p.JumpTo(first);
    const THVector points[2] = {second, first};
    unsigned n = 0;
    const long before = Allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        p.DrawTo(points[n++ & 1]);
        benchmark::DoNotOptimize(p.PenX);
    }
    const long allocations = Allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocations_per_DrawTo"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_DrawToInsideTheView(benchmark::State& state)
{
    DrawBetween(state, MakeVector3D(0.5, 0.5, 0.5), MakeVector3D(-0.5, -0.5, 0.5), true, 0);
}

void BM_DrawToCrossingAFaceOfThePyramid(benchmark::State& state)
{
    DrawBetween(state, MakeVector3D(0, 0, 0), MakeVector3D(5, 0, 0), true, 1);
}

void BM_DrawToBehindTheEye(benchmark::State& state)
{
    THVector near = EyePosition(2), far = EyePosition(2.5);
    near.Elements[0] += 1;
    far.Elements[1] -= 1;
    DrawBetween(state, near, far, false, 0);
}

BENCHMARK(BM_DrawToInsideTheView);
BENCHMARK(BM_DrawToCrossingAFaceOfThePyramid);
BENCHMARK(BM_DrawToBehindTheEye);

} // namespace

BENCHMARK_MAIN();
