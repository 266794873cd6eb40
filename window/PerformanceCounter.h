#pragma once

#include <cstdint>

namespace vexilo {

// The high-resolution counter that times the animation's steps: a frequency in ticks per second
// and a value that grows steadily while the program runs.
class TPerformanceCounter {
public:
    virtual ~TPerformanceCounter() = default;
    virtual std::int64_t Frequency() const = 0;
    virtual std::int64_t Value() const = 0;
};

// The counter in use: the steady clock in nanoseconds unless another has been installed.
TPerformanceCounter& PerformanceCounter();

// Installs a counter that the caller keeps alive (nullptr goes back to the steady clock) and
// returns the previous one.
TPerformanceCounter* SetPerformanceCounter(TPerformanceCounter* counter);

} // namespace vexilo
