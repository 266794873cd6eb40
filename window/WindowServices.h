#pragma once

#include "PictureFileDialog.h"

#include <QUrl>

#include <cstdint>
#include <functional>

class QWidget;

namespace vexilo {

// What the main window asks of the world outside it. The defaults use the steady clock, the
// desktop's browser and a file dialog; tests hand in their own.
struct TWindowServices {
    // The high-resolution counter that times the animation: ticks per second, and a value that
    // grows steadily while the program runs.
    std::function<std::int64_t()> CounterFrequency;
    std::function<std::int64_t()> CounterValue;
    // Opens a web address in the user's browser; whether the page opened is never looked at.
    std::function<void(const QUrl& url)> OpenLink;
    // Asks for the file of "Save Picture As...", starting at suggested; an empty name cancels.
    std::function<TSaveChoice(QWidget* parent, const QString& suggested)> ChooseSaveFile;
};

TWindowServices DefaultWindowServices();

} // namespace vexilo
