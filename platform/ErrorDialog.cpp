/*
 * Sends error messages to one replaceable hook, or to standard error while it is empty.
 */
#include "ErrorDialog.h"

#include <cstdio>
#include <utility>

namespace vexilo {

namespace {
TErrorDialogHook& CurrentHook()
{
    // Built on first use, so even static initialisers can install a hook.
    static TErrorDialogHook hook;
    return hook;
}
} // namespace

TErrorDialogHook SetErrorDialogHook(TErrorDialogHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

void ShowErrorDialog(const std::string& message)
{
    if (CurrentHook())
        CurrentHook()(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

} // namespace vexilo
