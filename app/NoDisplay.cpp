#include "NoDisplay.h"

#include <cstdio>
#include <cstdlib>

namespace vexilo {

void NoDisplay(const std::string& why)
{
    std::fprintf(stderr,
                 "vexilo: cannot open the window (%s); to write the picture to a file instead "
                 "run: vexilo --export picture.png\n",
                 why.c_str());
    // Called from inside Qt's failed start-up too, where nothing is left to clean up safely.
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace vexilo
