#include "WindowModule.h"

#include "NoDisplay.h"
#include "WindowProgram.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <dlfcn.h>

namespace vexilo {

int RunWindowModule(int argc, char** argv, const TWindowRequest& request)
{
    // Found from the program's own file, so that the build tree and any installed prefix work
    // alike, and without a search path that every library the program needs would be looked
    // for in first.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        NoDisplay("cannot find the program's own file: " + error.message());
    const std::string module = (program.parent_path() / VEXILO_WINDOW_MODULE).lexically_normal();
    void* const handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        NoDisplay(dlerror());
    void* const entry = dlsym(handle, WindowMainName);
    if (entry == nullptr)
        NoDisplay(dlerror());
    return reinterpret_cast<decltype(&VexiloWindowMain)>(entry)(
        argc, argv, request.ModelFile ? request.ModelFile->c_str() : nullptr);
}

} // namespace vexilo
