/*
 * Gives the floating-point errors their messages and picks which one to throw.
 */
#include "Exceptions.h"

#include <cmath>

namespace vexilo {

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}

void RaiseNotFinite(double value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    // A finite value would land here too, so callers test first.
    throw EOverflow();
}

} // namespace vexilo
