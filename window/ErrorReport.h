#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vexilo {

// Shows an error's message to the user. The application's hook opens a critical message box;
// tests install one that records the text, so that no modal box blocks them.
using TErrorReportHook = std::function<void(const std::string& message)>;

// Installs a hook (an empty one goes back to the message box) and returns the previous one.
TErrorReportHook SetErrorReportHook(TErrorReportHook hook);

enum TErrorOrigin : std::uint8_t { originHandler, originAnimation };

// The one report of the application for an error that ended a handler; the program goes on.
// A message box runs a nested event loop in which the animation keeps ticking, so a literal
// report would stack boxes without end while every step fails the same way. Hence: at most one
// box at a time, and an animation step that fails with the message reported last is not
// reported again until a redraw has succeeded.
void ReportError(const std::string& message, TErrorOrigin origin = originHandler);
void NoteRedrawSucceeded();

// Opens a modal critical message box with one OK button, unless one is open already.
void ShowCriticalMessage(const std::string& title, const std::string& message);

} // namespace vexilo
