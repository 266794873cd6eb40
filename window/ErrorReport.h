#pragma once

#include <cstdint>
#include <string>

namespace vexilo {

enum TErrorOrigin : std::uint8_t { originHandler, originAnimation };

// The one report of the application for an error that ended a handler; the program goes on.
// It is shown through the error dialog's hook (ErrorDialog.h), as the engine's own dialog is.
// A message box runs a nested event loop in which the animation keeps ticking, so a literal
// report would stack boxes without end while every step fails the same way. Hence: at most one
// report at a time, and an animation step that fails with the message reported last is not
// reported again until a redraw has succeeded.
void ReportError(const std::string& message, TErrorOrigin origin = originHandler);
void NoteRedrawSucceeded();

// The window's error dialog, which the program installs as the hook: a modal critical message
// box with one OK button, unless one is open already. The engine's bare carriage returns break
// its lines.
void ShowCriticalMessage(std::string message);

} // namespace vexilo
