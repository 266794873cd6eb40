#pragma once

#include "GraphicsMathLibrary.h"

#include <cstdint>

namespace vexilo {

// The numbers of a point as one step of the pantograph carries them, from the given point to its
// pixel. The step hands this value on by value or to inline helpers only, so that its numbers
// stay in registers; a THVector is made of it only where the point is kept (LastPoint, a kept
// point) or handed to code that takes a THVector by reference (clipping, the tracer, the
// out-of-line math).
struct TStepPoint {
    std::uint8_t Size;
    double Elements[4];
};

inline TStepPoint StepPointOf(const THVector& v)
{
    return {v.Size, {v.Elements[0], v.Elements[1], v.Elements[2], v.Elements[3]}};
}

inline THVector VectorOf(const TStepPoint& p)
{
    return {p.Size, {p.Elements[0], p.Elements[1], p.Elements[2], p.Elements[3]}};
}

} // namespace vexilo
