#include "ExportCommand.h"
#include "NoDisplay.h"
#include "WindowModule.h"

#include <csignal>
#include <cstdlib>
#include <optional>

namespace {

// Without any of these Qt has no display to open and would abort inside its start-up.
bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write then fails with "File too large" instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    const vexilo::TArguments arguments = vexilo::ArgumentsOf(argc, argv);
    const std::optional<vexilo::TWindowRequest> window = vexilo::WindowRequestOf(arguments);
    if (!window)
        return vexilo::RunExportCommand(arguments);

    if (!HasDisplay())
        vexilo::NoDisplay("no display: DISPLAY and WAYLAND_DISPLAY are unset");
    return vexilo::RunWindowModule(argc, argv, *window);
}
