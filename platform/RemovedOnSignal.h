#pragma once

#include <string>

namespace vexilo {

// While one of these lives, an interrupt, a termination or a hang-up (SIGINT, SIGTERM, SIGHUP)
// first removes the file it names and then does what the signal did before, which ends the
// process, so that a file meant to be temporary is not left behind. A signal the process ignores
// stays ignored. One lives at a time.
class TRemovedOnSignal {
public:
    TRemovedOnSignal();
    ~TRemovedOnSignal();
    TRemovedOnSignal(const TRemovedOnSignal&) = delete;
    TRemovedOnSignal& operator=(const TRemovedOnSignal&) = delete;

    // The file to remove from now on; an empty name removes nothing. A name longer than the
    // system's longest path is not removed.
    void Name(const std::string& path);
};

} // namespace vexilo
