#include "RemovedOnSignal.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace vexilo {
namespace {

constexpr int GuardedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, which may only touch lock-free atomics and plain memory not being written.
char NameToRemove[PATH_MAX + 1];
std::atomic<bool> Armed{false};
struct sigaction PreviousActions[std::size(GuardedSignals)];
bool Installed[std::size(GuardedSignals)];

extern "C" void RemoveAndEndAsTheSignalWould(int signal)
{
    if (Armed.load())
        unlink(NameToRemove);
    // The signal is blocked while its handler runs; raised again under the action it had before,
    // the default one in a program of ours, it ends the process once the handler returns, with
    // the signal's own exit status.
    for (std::size_t k = 0; k < std::size(GuardedSignals); ++k)
        if (GuardedSignals[k] == signal)
            sigaction(signal, &PreviousActions[k], nullptr);
    raise(signal);
}

} // namespace

TRemovedOnSignal::TRemovedOnSignal()
{
    struct sigaction action {};
    action.sa_handler = RemoveAndEndAsTheSignalWould;
    sigemptyset(&action.sa_mask);
    for (const int signal : GuardedSignals)
        sigaddset(&action.sa_mask, signal); // one removal at a time
    for (std::size_t k = 0; k < std::size(GuardedSignals); ++k) {
        sigaction(GuardedSignals[k], nullptr, &PreviousActions[k]);
        Installed[k] = PreviousActions[k].sa_handler != SIG_IGN;
        if (Installed[k])
            sigaction(GuardedSignals[k], &action, nullptr);
    }
}

TRemovedOnSignal::~TRemovedOnSignal()
{
    Armed.store(false);
    for (std::size_t k = 0; k < std::size(GuardedSignals); ++k)
        if (Installed[k])
            sigaction(GuardedSignals[k], &PreviousActions[k], nullptr);
}

void TRemovedOnSignal::Name(const std::string& path)
{
    Armed.store(false);
    if (path.empty() || path.size() > PATH_MAX)
        return;
    std::memcpy(NameToRemove, path.c_str(), path.size() + 1);
    Armed.store(true);
}

} // namespace vexilo
