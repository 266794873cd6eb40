#pragma once

#include <cmath>
#include <exception>
#include <string>

namespace vexilo {

// The base of every error the system raises: it carries its message and nothing else.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

private:
    std::string Message;
};

// Floating-point failures: raised where the arithmetic would otherwise yield NaN or infinity.
class EMathError : public Exception {
    using Exception::Exception;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};

class EOverflow : public EMathError {
public:
    EOverflow();
};

// Raises EInvalidOp for NaN and EOverflow for an infinity; returns a finite value unchanged.
// The test is inline, for it runs on every computed component of every point; only the raise
// is out of line.
[[noreturn]] void RaiseNotFinite(double value);

inline double CheckFinite(double value)
{
    if (std::isfinite(value)) [[likely]]
        return value;
    RaiseNotFinite(value);
}

} // namespace vexilo
