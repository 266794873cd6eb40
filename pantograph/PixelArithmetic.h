#pragma once

#include "Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The pantograph's own integer arithmetic on pixels: whatever a point's world coordinates, its
// pixel stays a 32-bit number, saturated rather than wrapped.
namespace vexilo::pixel_arithmetic {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

inline std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp(value, Int32Min, Int32Max));
}

// Nearest integer, a tie to the even one as in the default rounding mode, which this program
// never changes; saturated to 32 bits so that a far-off point cannot make the conversion
// undefined. Only inf * 0 or a NaN handed in from outside can get here as NaN.
inline std::int32_t Round(double value)
{
    if (std::isnan(value)) [[unlikely]]
        RaiseNotFinite(value);
    constexpr double Low = static_cast<double>(Int32Min), High = static_cast<double>(Int32Max);
    return static_cast<std::int32_t>(std::llrint(std::clamp(value, Low, High)));
}

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return Saturate(static_cast<std::int64_t>(a) + b);
}

inline std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b)
{
    return Saturate(static_cast<std::int64_t>(a) - b);
}

} // namespace vexilo::pixel_arithmetic
