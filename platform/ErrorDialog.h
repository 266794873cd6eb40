#pragma once

#include <functional>
#include <string>

namespace vexilo {

// The one way an error's message reaches the user: a modal message with one OK button, for the
// engine's window/viewport dialog and the window's report of a failed handler alike. The window
// installs a hook that opens a message box; tests install one that records the text. Without
// one, the message goes to standard error.
using TErrorDialogHook = std::function<void(const std::string& message)>;

// Installs a hook and returns the previous one.
TErrorDialogHook SetErrorDialogHook(TErrorDialogHook hook);
void ShowErrorDialog(const std::string& message);

} // namespace vexilo
