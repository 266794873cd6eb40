/*
 * Hands out the installed counter, or a built-in one while none is installed, without taking
 * ownership of either.
 */
#include "PerformanceCounter.h"

#include <chrono>
#include <utility>

namespace vexilo {

namespace {

class TSteadyClockCounter : public TPerformanceCounter {
public:
    // One tick is a nanosecond, matching the cast in Value, so a difference of 16'000'000 ticks is
    // 16 milliseconds.
    std::int64_t Frequency() const override { return 1'000'000'000; }
    std::int64_t Value() const override
    {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    }
};

TSteadyClockCounter SteadyClock;
TPerformanceCounter* Installed = nullptr;

} // namespace

TPerformanceCounter& PerformanceCounter()
{
    return Installed ? *Installed : SteadyClock;
}

TPerformanceCounter* SetPerformanceCounter(TPerformanceCounter* counter)
{
    return std::exchange(Installed, counter);
}

} // namespace vexilo
