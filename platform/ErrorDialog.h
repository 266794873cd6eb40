#pragma once

#include <functional>
#include <string>

namespace vexilo {

// A modal error message with one OK button. The window installs one that opens a message box;
// tests install one that records the text. Without one, the message goes to standard error.
using TErrorDialogHook = std::function<void(const std::string& message)>;

// Installs a hook and returns the previous one.
TErrorDialogHook SetErrorDialogHook(TErrorDialogHook hook);
void ShowErrorDialog(const std::string& message);

} // namespace vexilo
